/*
 * Bridges native messages and Lua. PushMessage wraps a pointer in a full userdata that carries the
 * shared message metatable, and ToMessage recovers the pointer only after checking that metatable.
 * The metatable shows "type" and "name" to scripts and deletes the message when its userdata is
 * collected. TLuaMessageWrapper holds such a userdata through a registry reference and copies its
 * fields once, at construction.
 */
#include "message.h"

#include <lua.hpp>

#include <cstring>

#include "engine/script/script.h"

namespace KS50 {

namespace {

TMessage* CreateMessage() {
    return new TMessage(kGeneric, KString(), nullptr);
}

// The pointer slot of a message userdata; null for any other value.
TMessage** MessageSlot(lua_State* state, int index) {
    void* data = lua_touserdata(state, index);
    // lua_getmetatable pushes a value only when it succeeds, so on this path nothing is left to
    // pop; on success the two pops below remove the metatable and the registry entry.
    if (!data || lua_islightuserdata(state, index) || !lua_getmetatable(state, index))
        return nullptr;
    lua_getfield(state, LUA_REGISTRYINDEX, kMessageMetatable);
    // Raw equality compares the metatable's identity, without invoking any __eq handler.
    const bool isMessage = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return isMessage ? static_cast<TMessage**>(data) : nullptr;
}

int MessageIndex(lua_State* state) {
    TMessage* message = ToMessage(state, 1);
    const char* key = lua_tostring(state, 2);
    // Every other key, including a non-string one, reads as nil.
    if (message && key && std::strcmp(key, "type") == 0)
        lua_pushnumber(state, message->m_type);
    else if (message && key && std::strcmp(key, "name") == 0)
        LuaPushString(state, message->m_name);
    else
        lua_pushnil(state);
    return 1;
}

int MessageCollect(lua_State* state) {
    if (TMessage** slot = MessageSlot(state, 1)) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

} // namespace

TMessage::TMessage(int32_t type, const KString& name, TWindow* target)
    : m_type(type), m_name(name), m_target(target) {}

TClassId TMessage::ClassId() {
    return reinterpret_cast<TClassId>(&CreateMessage);
}

TClassId TLuaMessageWrapper::ClassId() {
    return reinterpret_cast<TClassId>(&TLuaMessageWrapper::ClassId);
}

TLuaMessageWrapper::TLuaMessageWrapper(lua_State* state)
    : TMessage(kGeneric, KString(), nullptr), m_message(state) {
    // The member's constructor has already popped the value; it is read back here through the
    // registry.
    if (const TMessage* message = GetMessage()) {
        m_type = message->m_type;
        m_name = message->m_name;
        m_target = message->m_target;
    }
}

TMessage* TLuaMessageWrapper::GetMessage() const {
    lua_State* state = m_message.GetState();
    if (!state) return nullptr;
    m_message.PushValue(state);
    TMessage* message = ToMessage(state, -1);
    // Pops only the pushed userdata; the message itself stays owned by that userdata.
    lua_pop(state, 1);
    return message;
}

void PushMessage(lua_State* state, TMessage* message) {
    auto* slot = static_cast<TMessage**>(lua_newuserdata(state, sizeof(TMessage*)));
    *slot = message;
    lua_getfield(state, LUA_REGISTRYINDEX, kMessageMetatable);
    lua_setmetatable(state, -2);
}

TMessage* ToMessage(lua_State* state, int index) {
    TMessage** slot = MessageSlot(state, index);
    return slot ? *slot : nullptr;
}

void RegisterMessageMetatable(lua_State* state) {
    luaL_newmetatable(state, kMessageMetatable);
    lua_pushcfunction(state, MessageIndex);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, MessageCollect);
    lua_setfield(state, -2, "__gc");
    lua_pop(state, 1);
}

} // namespace KS50
