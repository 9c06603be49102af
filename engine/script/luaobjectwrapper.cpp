/*
 * Holds Lua values for native code by storing each one in the registry under the wrapper's own
 * address. The constructor moves the stack top there, the protected copy constructor adds a second
 * entry for the same value, and the destructor sets the entry to nil. Every access goes through
 * GetState. For a state with a recorded life, GetState uses the main thread, and it returns null
 * once that life is closed or gone, so pushes then yield nil and reads yield their fallback.
 * TLuaTable reads numeric keys through PushField, under a stack guard.
 */
#include "luaobjectwrapper.h"

#include <lua.hpp>

#include "engine/script/luastackguard.h"
#include "engine/script/luastatelife.h"
#include "engine/script/script.h"

namespace KS50 {

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* state) : m_state(state) {
    lua_pushlightuserdata(state, this);
    // After the push, the stack holds value then key; the insert puts the key below the value as
    // settable needs, and settable pops both.
    lua_insert(state, -2);
    lua_settable(state, LUA_REGISTRYINDEX);
    if (auto life = FindLuaStateLife(state)) {
        // The wrapper switches to the main thread, so the registry entry stays reachable through a
        // state that outlives the coroutine it was made in.
        m_state = life->mainState;
        m_life = life;
        m_tracked = true;
    }
}

TLuaObjectWrapper::TLuaObjectWrapper(const TLuaObjectWrapper& other, bool)
    : m_state(other.m_state), m_life(other.m_life), m_tracked(other.m_tracked) {
    if (lua_State* state = GetState()) {
        lua_pushlightuserdata(state, this);
        other.PushValue(state);
        lua_settable(state, LUA_REGISTRYINDEX);
    }
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
    lua_State* state = GetState();
    if (!state) return;
    lua_pushlightuserdata(state, this);
    lua_pushnil(state);
    lua_settable(state, LUA_REGISTRYINDEX);
}

lua_State* TLuaObjectWrapper::GetState() const {
    // An untracked wrapper uses its raw state pointer with no check that the state is still open.
    if (!m_tracked) return m_state;
    const auto life = m_life.lock();
    return life && life->open ? m_state : nullptr;
}

void TLuaObjectWrapper::PushValue() const {
    if (lua_State* state = GetState()) PushValue(state);
}

void TLuaObjectWrapper::PushValue(lua_State* onto) const {
    if (!GetState()) {
        lua_pushnil(onto);
        return;
    }
    // The const_cast only forms the key; it is the same address the constructor stored the value
    // under.
    lua_pushlightuserdata(onto, const_cast<TLuaObjectWrapper*>(this));
    lua_gettable(onto, LUA_REGISTRYINDEX);
}

bool TLuaTable::PushField(double key) const {
    lua_State* state = GetState();
    if (!state) return false;
    PushValue(state);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return false;
    }
    lua_pushnumber(state, key);
    lua_gettable(state, -2);
    // Drops the table that sits below the field, so exactly one value is left when the result is
    // true.
    lua_remove(state, -2);
    if (!lua_isnil(state, -1)) return true;
    lua_pop(state, 1);
    return false;
}

KString TLuaTable::GetString(double key, const KString& fallback) const {
    lua_State* state = GetState();
    if (!state) return fallback;
    TLuaStackGuard guard(state);
    return PushField(key) ? LuaToString(state, -1) : fallback;
}

double TLuaTable::GetNumber(double key, double fallback) const {
    lua_State* state = GetState();
    if (!state) return fallback;
    TLuaStackGuard guard(state);
    return PushField(key) ? lua_tonumber(state, -1) : fallback;
}

TLuaTable* TLuaTable::GetTable(double key) const {
    lua_State* state = GetState();
    if (!state) return nullptr;
    TLuaStackGuard guard(state);
    if (!PushField(key) || !lua_istable(state, -1)) return nullptr;
    // The new wrapper's constructor moves the field off the stack into the registry before the
    // guard restores the top.
    return new TLuaTable(state);
}

TColor TLuaTable::GetColor(double key, const TColor& fallback) const {
    std::unique_ptr<TLuaTable> entries(GetTable(key));
    if (!entries) return fallback;
    // Entries 1 to 4 map to r, g, b and a, and each missing entry falls back on its own: {1, 0.5}
    // gives r 1 and g 0.5, with b and a taken from the fallback.
    return TColor(static_cast<float>(entries->GetNumber(1, fallback.r)),
                  static_cast<float>(entries->GetNumber(2, fallback.g)),
                  static_cast<float>(entries->GetNumber(3, fallback.b)),
                  static_cast<float>(entries->GetNumber(4, fallback.a)));
}

void TLuaTable::DeleteLater() {
    lua_State* state = GetState();
    TScript* script = state ? FindScriptOf(state) : nullptr;
    if (script)
        script->QueueDeletion(std::unique_ptr<TLuaObjectWrapper>(this));
    else
        delete this;
}

} // namespace KS50
