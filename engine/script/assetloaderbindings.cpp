/*
 * Registers the loader's functions as Lua globals that call straight into a TAssetLoader. Each
 * global is a C closure over CallLoader whose single upvalue is a full userdata holding the loader
 * pointer and the matching TLoaderCall, so one dispatcher serves all six. Each call reads its
 * arguments by position, strings through LuaToString and flags through Lua truthiness. The
 * underscored names are the ones the support chunk wraps.
 */
#include "assetloaderfunctions.h"

#include <lua.hpp>

#include "engine/script/assetloader.h"
#include "engine/script/script.h"

namespace KS50 {

namespace {

using TLoaderCall = int (*)(lua_State*, TAssetLoader&);

// The one upvalue of each function.
struct TLoaderBinding {
    TAssetLoader* loader;
    TLoaderCall call;
};

// The binding is read back from the closure's upvalue; the userdata belongs to Lua, while the
// loader is only pointed to.
int CallLoader(lua_State* state) {
    auto* binding = static_cast<TLoaderBinding*>(lua_touserdata(state, lua_upvalueindex(1)));
    return binding->call(state, *binding->loader);
}

// Lua truthiness: nil and false give false, and any other value, 0 included, gives true.
bool ToFlag(lua_State* state, int index) {
    return lua_toboolean(state, index) != 0;
}

int AddFiles(lua_State* state, TAssetLoader& loader) {
    loader.AddFiles(LuaToString(state, 1), ToFlag(state, 2), ToFlag(state, 3));
    // Always hands 0 back to the script.
    lua_pushnumber(state, 0);
    return 1;
}

int SetFlags(lua_State* state, TAssetLoader& loader) {
    loader.SetFlags(LuaToString(state, 1), LuaToString(state, 2));
    return 0;
}

int Start(lua_State*, TAssetLoader& loader) {
    loader.Start();
    return 0;
}

int GetNextFile(lua_State* state, TAssetLoader& loader) {
    const KString next =
        loader.GetNextFile(LuaToString(state, 1), LuaToString(state, 2), ToFlag(state, 3));
    // An empty result reaches Lua as "", which DoAddFiles in the support chunk treats as the end
    // of the walk.
    lua_pushstring(state, next.CStr());
    return 1;
}

int StartAtlas(lua_State* state, TAssetLoader& loader) {
    loader.StartAtlas(LuaToString(state, 1));
    return 0;
}

int EndAtlas(lua_State*, TAssetLoader& loader) {
    loader.EndAtlas();
    return 0;
}

const struct {
    const char* name;
    TLoaderCall call;
} kFunctions[] = {
    {"_AddFiles", AddFiles},      {"SetFlags", SetFlags},      {"Start", Start},
    {"GetNextFile", GetNextFile}, {"_StartAtlas", StartAtlas}, {"_EndAtlas", EndAtlas},
};

} // namespace

// The userdata is plain memory, so the binding is filled by assignment; lua_pushcclosure pops it
// as upvalue 1.
void RegisterAssetLoaderFunctions(lua_State* state, TAssetLoader& loader) {
    for (const auto& function : kFunctions) {
        auto* binding =
            static_cast<TLoaderBinding*>(lua_newuserdata(state, sizeof(TLoaderBinding)));
        *binding = {&loader, function.call};
        lua_pushcclosure(state, CallLoader, 1);
        lua_setglobal(state, function.name);
    }
}

} // namespace KS50
