#pragma once
// What outlives a Lua state: its main thread and whether it is still open.
// Wrappers made in a coroutine keep working on the main thread, and do
// nothing once the script that owned the state has closed it.

#include <memory>

struct lua_State;

namespace KS50 {

class TScript;

struct TLuaStateLife : std::enable_shared_from_this<TLuaStateLife> {
    explicit TLuaStateLife(lua_State* state) : mainState(state) {}
    lua_State* mainState;
    bool open = true;
    // The script that made the state. Kept here, where Lua cannot reach it,
    // rather than trusted from the script-writable global "_SCRIPT".
    TScript* script = nullptr;
};

// Records the life in the state's registry; the caller keeps it and sets
// `open` to false before the state is closed.
std::shared_ptr<TLuaStateLife> RegisterLuaStateLife(lua_State* state);
// The life of the state or of its main thread; null for a state no script made.
std::shared_ptr<TLuaStateLife> FindLuaStateLife(lua_State* state);

} // namespace KS50
