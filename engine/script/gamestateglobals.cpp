/*
 * Registers five Lua globals backed by a TGameStateScripting. Each is a C closure whose upvalue 1
 * is a light userdata pointing to the game state, which CheckGameState turns back into a
 * reference. Lua does not own a light userdata, so the object must stay alive while the closures
 * can be called; Unregister sets the same names to nil. Every overload does nothing for a null
 * state.
 */
#include "engine/script/gamestateglobals.h"

#include <lua.hpp>

#include "engine/script/script.h"
#include "engine/script/windowscript.h"

namespace KS50 {

namespace {

// Casts upvalue 1 back to the object given to RegisterGameStateGlobals.
TGameStateScripting& CheckGameState(lua_State* state) {
    return *static_cast<TGameStateScripting*>(lua_touserdata(state, lua_upvalueindex(1)));
}

int GetState(lua_State* state) {
    LuaPushString(state, CheckGameState(state).GetState(LuaToString(state, 1)));
    return 1;
}

int SetState(lua_State* state) {
    CheckGameState(state).SetState(LuaToString(state, 1), LuaToString(state, 2));
    return 0;
}

int QueryMuteGame(lua_State* state) {
    lua_pushboolean(state, CheckGameState(state).QueryMuteGame());
    return 1;
}

int QueryRestartMode(lua_State* state) {
    lua_pushboolean(state, CheckGameState(state).QueryRestartMode());
    return 1;
}

int QueryJumpToMenu(lua_State* state) {
    lua_pushboolean(state, CheckGameState(state).QueryJumpToMenu());
    return 1;
}

// Shared by register and unregister, so both touch the same five names.
constexpr luaL_Reg kGlobals[] = {
    {"GetState", GetState},
    {"_SetState", SetState},
    {"QueryMuteGame", QueryMuteGame},
    {"QueryRestartMode", QueryRestartMode},
    {"QueryJumpToMenu", QueryJumpToMenu},
};

} // namespace

void RegisterGameStateGlobals(lua_State* state, TGameStateScripting& gameState) {
    if (!state) return;
    for (const luaL_Reg& global : kGlobals) {
        // Pushed once per closure because lua_pushcclosure pops its upvalues.
        lua_pushlightuserdata(state, &gameState);
        lua_pushcclosure(state, global.func, 1);
        lua_setglobal(state, global.name);
    }
}

void RegisterGameStateGlobals(TWindowScript& script, TGameStateScripting& gameState) {
    RegisterGameStateGlobals(script.GetLuaState(), gameState);
}

void UnregisterGameStateGlobals(lua_State* state) {
    if (!state) return;
    for (const luaL_Reg& global : kGlobals) {
        // Assigning nil removes the global; a later call to it from a script is a Lua error for
        // calling nil.
        lua_pushnil(state);
        lua_setglobal(state, global.name);
    }
}

void UnregisterGameStateGlobals(TWindowScript& script) {
    UnregisterGameStateGlobals(script.GetLuaState());
}

} // namespace KS50
