#include "script.h"

#include <lua.hpp>

#include <cstring>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"
#include "engine/script/scriptcode.h"

namespace KS50 {

namespace {

bool NoJit() {
    static const bool noJit = GetSettingBool("nojit");
    return noJit;
}

int Alert(lua_State* state) {
    WriteLog(Format("Lua error: %s", LuaToString(state, 1)));
    return 0;
}

void SwitchJitOff(lua_State* state) {
    lua_getglobal(state, "jit");
    const bool hasJit = lua_istable(state, -1);
    lua_pop(state, 1);
    if (!hasJit) {
        luaJIT_setmode(state, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
        return;
    }
    const char* text = "jit.off()";
    if (luaL_loadbuffer(state, text, strlen(text), "Disabling LuaJIT because I don't trust it") ==
        0)
        lua_pcall(state, 0, 0, 0);
    else
        lua_pop(state, 1);
}

// The fixed set-up of every state.
void SetUpState(lua_State* state) {
    OpenLuaLibrary(state, luaopen_base, "");
    OpenLuaLibrary(state, luaopen_package, LUA_LOADLIBNAME);
    OpenLuaLibrary(state, luaopen_table, LUA_TABLIBNAME);
    OpenLuaLibrary(state, luaopen_string, LUA_STRLIBNAME);
    if (!NoJit()) OpenLuaLibrary(state, luaopen_jit, LUA_JITLIBNAME);
    if (NoJit()) SwitchJitOff(state);
    lua_register(state, "_ALERT", Alert);
}

bool FileExists(const KString& name) {
    return !ResolvePath(name, true).IsEmpty();
}

} // namespace

TScript::TScript() : m_state(luaL_newstate()) {
    lua_pushlightuserdata(m_state, this);
    lua_setglobal(m_state, "_SCRIPT");
    SetUpState(m_state);
    SetPackagePath(kDefaultPackagePath);
}

TScript::~TScript() {
    lua_gc(m_state, LUA_GCCOLLECT, 0);
    lua_close(m_state);
}

void TScript::SetPackagePath(const KString& path) {
    if (path == m_packagePath) return;
    m_packagePath = path;
    SetLuaPackagePath(m_state, path);
}

int TScript::RunFunction(int nargs, int nresults) {
    const int function = lua_gettop(m_state) - nargs;
    lua_getglobal(m_state, "_ALERT");
    lua_insert(m_state, function);
    const int status = lua_pcall(m_state, nargs, nresults, function);
    lua_remove(m_state, function);
    if (status != 0 && nresults > 1)
        WriteLog(KString::Printf(
            "TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)",
            nresults, status));
    return status;
}

bool TScript::RunScript(const KString& name) {
    if (name.IsEmpty() || !FileExists(name)) return false;
    const int top = lua_gettop(m_state);
    KString error;
    const auto code = TScriptCode::Load(name, m_packagePath, &error);
    const bool loaded = code && luaL_loadbuffer(m_state, code->GetBytes().data(),
                                                code->GetBytes().size(), name.CStr()) == 0;
    if (!loaded) {
        if (!error.IsEmpty())
            lua_pushstring(m_state, error.CStr());
        else if (lua_gettop(m_state) == top)
            lua_pushliteral(m_state, "");
        lua_getglobal(m_state, "_ALERT");
        lua_insert(m_state, -2);
        lua_pcall(m_state, 1, 0, 0);
        lua_settop(m_state, top);
        return false;
    }
    const int status = RunFunction(0, 1);
    lua_settop(m_state, top);
    if (status != 0) {
        WriteLog(Format("Failed to run script %s: %d", name, status));
        return false;
    }
    return true;
}

KString LuaToString(lua_State* state, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text ? KString(text, static_cast<int32_t>(length)) : KString();
}

void LuaPushString(lua_State* state, const KString& text) {
    lua_pushlstring(state, text.CStr(), static_cast<size_t>(text.ByteLength()));
}

void OpenLuaLibrary(lua_State* state, int (*open)(lua_State*), const char* name) {
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void SetLuaPackagePath(lua_State* state, const KString& path) {
    // Set as a value, not run as Lua text, so that a quote in the path cannot
    // end the string.
    lua_getglobal(state, LUA_LOADLIBNAME);
    if (lua_istable(state, -1)) {
        lua_pushstring(state, path.CStr());
        lua_setfield(state, -2, "path");
    }
    lua_pop(state, 1);
}

} // namespace KS50
