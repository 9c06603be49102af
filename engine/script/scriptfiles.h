#pragma once
// How scripts reach files: through the engine's files only, as text only,
// and never outside the folders the engine's virtual paths name.

#include <string>

#include "engine/base/kstring.h"

struct lua_State;

namespace KS50 {

// False for a native ("::") or absolute path and for one with a ".." step.
bool IsSafeScriptName(const KString& name);
// Whether the engine's files hold the name.
bool ScriptFileExists(const KString& name);
// The whole file through the engine's files; false when it cannot be opened.
bool ReadScriptFile(const KString& name, std::string& bytes);
// Compiles Lua text (never bytecode) under the chunk name; 0 with the
// function pushed, or the Lua status with the message pushed.
int LoadLuaText(lua_State* state, const char* text, size_t length, const char* chunkName);
// Loads a safe name's file as Lua text; pushes the function (1), or nil and
// a message (2), and answers how many values it pushed.
int LoadLuaFile(lua_State* state, const KString& name);
// Puts the loaders of files and modules into the state: "loadfile",
// "dofile", "load" and "loadstring" take text only, "require" searches
// "package.path" through the engine's files, and native modules cannot load.
// A file run by "dofile" or "require" may wait (yield) inside a coroutine.
void InstallScriptLoaders(lua_State* state);

} // namespace KS50
