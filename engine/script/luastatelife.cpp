/*
 * Ties a Lua state to a shared life record by storing a raw pointer to that record in the state's
 * registry under a private key. A lookup turns the pointer back into shared ownership.
 */
#include "luastatelife.h"

#include <lua.hpp>

namespace KS50 {

namespace {
// The registry key: the address of this token.
const char g_lifeKey = 0;
} // namespace

std::shared_ptr<TLuaStateLife> RegisterLuaStateLife(lua_State* state) {
    auto life = std::make_shared<TLuaStateLife>(state);
    lua_pushlightuserdata(state, const_cast<char*>(&g_lifeKey));
    lua_pushlightuserdata(state, life.get());
    lua_settable(state, LUA_REGISTRYINDEX);
    return life;
}

std::shared_ptr<TLuaStateLife> FindLuaStateLife(lua_State* state) {
    lua_pushlightuserdata(state, const_cast<char*>(&g_lifeKey));
    lua_gettable(state, LUA_REGISTRYINDEX);
    auto* life = static_cast<TLuaStateLife*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    // shared_from_this works only while some shared_ptr still owns the record, which is why the
    // registering caller must keep the pointer it got.
    return life ? life->shared_from_this() : nullptr;
}

} // namespace KS50
