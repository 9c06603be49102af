#pragma once
// A Lua script: a Lua state of its own with the engine's fixed set-up, in
// which Lua files run as compiled chunks. For now the least the asset-loader
// script needs: no coroutines, sub-scripts or task scheduling.

#include "engine/base/kstring.h"

struct lua_State;

namespace KS50 {

// Where `require` looks when nobody set a path.
constexpr const char* kDefaultPackagePath = "?.lua;scripts/?.lua;../?.lua;../../?.lua";

class TScript {
public:
    // A fresh state: base, package, table and string libraries, and "jit"
    // unless the setting "nojit" is true (then the compiler is off); the
    // globals "_SCRIPT" and "_ALERT"; the default package path.
    TScript();
    virtual ~TScript();
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    lua_State* GetLuaState() const { return m_state; }
    // Opens one standard library, as the library itself asks to be opened.
    void OpenLuaLibrary(lua_State* state, int (*open)(lua_State*), const char* name);
    // Sets "package.path" in the state; nothing when it is the current path.
    void SetPackagePath(const KString& path);
    const KString& GetPackagePath() const { return m_packagePath; }
    // Calls the function below its nargs pushed arguments in protected mode
    // with "_ALERT" as the error handler; 0 or the Lua error status.
    int RunFunction(int nargs, int nresults);
    // Loads the Lua file as a compiled chunk and runs it. False for an empty
    // name or a missing file (no log line), a load error (to "_ALERT") or a
    // run error ("Failed to run script %s: %d").
    bool RunScript(const KString& name);

private:
    lua_State* m_state;
    KString m_packagePath;
};

// The slot as text: a number becomes its text; any other non-string value,
// or a missing argument, the empty string.
KString LuaToString(lua_State* state, int index);
void LuaPushString(lua_State* state, const KString& text);
// Opens one standard library, as the library itself asks to be opened.
void OpenLuaLibrary(lua_State* state, int (*open)(lua_State*), const char* name);
// Sets "package.path" of the state; nothing without the package library.
void SetLuaPackagePath(lua_State* state, const KString& path);

} // namespace KS50
