#pragma once
// The Lua window framework: constants, global tables and the functions with
// which dialog scripts build windows, run modal dialogs and wait for
// messages, over the window-script globals. It only defines things.

struct lua_State;

namespace KS50 {

// Loads the framework under the chunk name "gScreenInit" and runs it; false,
// with one log line, when it fails to load or to run.
bool RunWindowFramework(lua_State* state);

} // namespace KS50
