#pragma once
// Leaves a Lua stack as it was found, whatever a reader pushed on the way.

#include <lua.hpp>

namespace KS50 {

class TLuaStackGuard {
public:
    // A null state is kept as nothing to restore.
    explicit TLuaStackGuard(lua_State* state)
        : m_state(state), m_top(state ? lua_gettop(state) : 0) {}
    ~TLuaStackGuard() {
        if (m_state) lua_settop(m_state, m_top);
    }
    TLuaStackGuard(const TLuaStackGuard&) = delete;
    TLuaStackGuard& operator=(const TLuaStackGuard&) = delete;

private:
    lua_State* m_state;
    int m_top;
};

} // namespace KS50
