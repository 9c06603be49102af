#pragma once
// The fixed set-up every script state gets: the libraries, "_ALERT",
// "DebugOut", "toparams", "Dumptable"/"DumpTable" and "GetClosure".

struct lua_State;

namespace KS50 {

// The setting "nojit", read once for the life of the process.
bool NoJit();
void SetUpScriptState(lua_State* state);
// Through the "jit" table when there is one, else through LuaJIT's own switch.
void SwitchJitOff(lua_State* state);

} // namespace KS50
