#pragma once
// The loader's functions as globals of a script's Lua state, and the Lua side
// of the loader: the chunk that defines Add, AddTree, Exclude, ExcludeTree,
// AsAtlas, HandleMask and Load on top of them.

struct lua_State;

namespace KS50 {

class TAssetLoader;

// "_AddFiles", "SetFlags", "Start", "GetNextFile", "_StartAtlas" and
// "_EndAtlas", each calling the loader, which must outlive the state.
void RegisterAssetLoaderFunctions(lua_State* state, TAssetLoader& loader);
// Loads and runs the chunk "assetloadersupport.lua"; false when it fails.
bool RunAssetLoaderSupport(lua_State* state);

} // namespace KS50
