/*
 * Builds the fixed environment of a new Lua state. It opens the base, package, table and string
 * libraries, and either opens the jit library or, under the "nojit" setting, switches compilation
 * off. It then registers the native helpers, installs the text-only file loaders, and runs two
 * small Lua chunks that define table-dumping and closure helpers. The caller's stack top is
 * restored afterwards, so set-up leaves nothing pushed.
 */
#include "scriptsetup.h"

#include <lua.hpp>

#include <cstring>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/script/script.h"
#include "engine/script/scriptfiles.h"
#include "engine/script/scriptrunguard.h"

namespace KS50 {

namespace {

// Writes a table's entries, nested tables indented by two more, into
// "_accumulated_table_data", and hands the text to "DebugOut".
constexpr const char* kDumpTableChunk = R"(
function _Internal_DumpEntry(key, value, indent)
    local pad = string.rep(" ", indent)
    if type(value) == "table" then
        _accumulated_table_data = _accumulated_table_data .. pad .. tostring(key) .. " -> {\n"
        _Internal_DumpTable(value, indent + 2)
        _accumulated_table_data = _accumulated_table_data .. pad .. "}\n"
    else
        _accumulated_table_data = _accumulated_table_data .. pad .. tostring(key) .. " -> " ..
            tostring(value) .. "\n"
    end
end
function _Internal_DumpTable(t, indent)
    if indent > 10 then
        _accumulated_table_data = _accumulated_table_data .. string.rep(" ", indent) .. "...\n"
        return
    end
    table.foreach(t, function(key, value) _Internal_DumpEntry(key, value, indent) end)
end
function Dumptable(t)
    _accumulated_table_data = ""
    _Internal_DumpTable(t, 2)
    DebugOut("Dump Table: \n" .. _accumulated_table_data)
    _accumulated_table_data = ""
end
DumpTable = Dumptable
)";

// A function that calls f with the extra arguments given here.
constexpr const char* kGetClosureChunk = R"(
function GetClosure(f, ...)
    local args = { ... }
    return function() return f(toparams(args)) end
end
)";

// Registered as "_ALERT"; its first argument is converted through LuaToString and logged as a Lua
// error, and it returns no values to Lua.
int Alert(lua_State* state) {
    if (ScriptRunStopped()) return 0; // its line is written
    WriteLog(Format("Lua error: %s", LuaToString(state, 1)));
    return 0;
}

// The build has no debug output channel.
int DebugOut(lua_State* state) {
    // Nothing is written, but a missing argument, or one that is neither a string nor a number,
    // still raises the usual Lua argument error.
    luaL_checkstring(state, 1);
    return 0;
}

// Spreads t[1]..t[n] of a table onto the stack, with n from lua_objlen. Raw reads skip any __index
// metamethod, so {10, 20, 30} yields the three values 10, 20, 30. luaL_checkstack grows the stack
// for large tables or raises an error naming "toparams". GetClosure relies on this to pass its
// stored arguments.
int ToParams(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    const int count = static_cast<int>(lua_objlen(state, 1));
    luaL_checkstack(state, count, "toparams");
    for (int i = 1; i <= count; ++i)
        lua_rawgeti(state, 1, i);
    return count;
}

// Whether load or the call fails, exactly one error message is left on the stack, and it is popped
// here without being logged. On success, any values the chunk returns stay on the stack until
// SetUpScriptState resets the top.
void RunChunk(lua_State* state, const char* text, const char* name) {
    if (luaL_loadbuffer(state, text, std::strlen(text), name) == 0 &&
        lua_pcall(state, 0, LUA_MULTRET, 0) == 0)
        return;
    lua_pop(state, 1);
}

} // namespace

// A function-local static is initialised once, on the first call, so later changes to the setting
// are not seen.
bool NoJit() {
    static const bool noJit = GetSettingBool("nojit");
    return noJit;
}

// The "jit" global is a table only when the jit library has been opened. Without it, the engine
// mode is switched off directly.
void SwitchJitOff(lua_State* state) {
    lua_getglobal(state, "jit");
    const bool hasJit = lua_istable(state, -1);
    lua_pop(state, 1);
    if (hasJit)
        RunChunk(state, "jit.off()", "Disabling LuaJIT because I don't trust it");
    else
        luaJIT_setmode(state, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
}

void SetUpScriptState(lua_State* state) {
    // Library openers and chunks may leave values behind; restoring this top at the end discards
    // them.
    const int top = lua_gettop(state);
    OpenLuaLibrary(state, luaopen_base, "");
    OpenLuaLibrary(state, luaopen_package, LUA_LOADLIBNAME);
    OpenLuaLibrary(state, luaopen_table, LUA_TABLIBNAME);
    OpenLuaLibrary(state, luaopen_string, LUA_STRLIBNAME);
    // The two NoJit tests exclude each other, so the jit library is either opened or the engine is
    // turned off, never both.
    if (!NoJit()) OpenLuaLibrary(state, luaopen_jit, LUA_JITLIBNAME);
    if (NoJit()) SwitchJitOff(state);
    lua_register(state, "_ALERT", Alert);
    lua_register(state, "DebugOut", DebugOut);
    lua_register(state, "toparams", ToParams);
    InstallScriptLoaders(state);
    // The dump chunk calls table.foreach, which comes from the table library opened above.
    RunChunk(state, kDumpTableChunk, "DumpTable");
    RunChunk(state, kGetClosureChunk, "GetClosure");
    lua_settop(state, top);
}

} // namespace KS50
