/*
 * Find does the lookup on the Lua stack and leaves the single found value on top. Each getter
 * brackets Find with a TLuaStackGuard and converts that value before the guard restores the stack.
 */
#include "windowstyle.h"

#include <lua.hpp>

#include <algorithm>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/luastackguard.h"
#include "engine/script/script.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"

namespace KS50 {

lua_State* TWindowStyle::State() const {
    // Prefers the window script's state unless it is a yielded coroutine; without a running state
    // the table's own state is used, and with neither Find fails.
    lua_State* own = m_table ? m_table->GetState() : nullptr;
    TWindowManager* manager = TWindowManager::Instance();
    TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
    lua_State* running = script ? script->GetLuaState() : nullptr;
    // A suspended coroutine takes no calls; the table's own state can.
    return running && lua_status(running) != LUA_YIELD ? running : own;
}

bool TWindowStyle::Find(const KString& key, bool useDefault) {
    lua_State* state = State();
    if (!state) return false;
    // Slot top + 1 receives the description table and, on success, the found value.
    const int top = lua_gettop(state);
    m_table->PushValue(state);
    std::vector<const void*> styles; // the default chain walked so far
    bool first = true;
    do {
        if (lua_istable(state, -1)) {
            LuaPushString(state, key);
            lua_gettable(state, -2);
        } else {
            // Only on the first pass can the top be a non-table, because later passes break unless
            // a table was pushed; the key is then read as a global.
            lua_getglobal(state, key.CStr());
        }
        if (!lua_isnil(state, -1)) {
            // Moves the value into the table's slot and drops everything above it, leaving exactly
            // one value over the caller's stack.
            lua_replace(state, top + 1);
            lua_settop(state, top + 1);
            return true;
        }
        lua_pop(state, 1);
        // With useDefault the description table's own parents are skipped: the first miss jumps to
        // gCurrentDefaultStyle and later misses climb its parent fields. Without it the
        // description table's parent chain is walked.
        if (useDefault && first) {
            lua_pop(state, 1);
            lua_getglobal(state, "gCurrentDefaultStyle");
        } else {
            if (!lua_istable(state, -1)) break;
            lua_getfield(state, -1, "parent");
            // Removing the child style keeps only the current style on the stack while climbing.
            lua_remove(state, -2);
        }
        first = false;
        if (!lua_istable(state, -1)) break;
        const void* style = lua_topointer(state, -1);
        // Each style is recorded by pointer; meeting one again, as when A's parent is B and B's
        // parent is A, logs and ends the lookup instead of looping forever.
        if (std::find(styles.begin(), styles.end(), style) != styles.end()) {
            WriteLog(Format("TWindowStyle: the parents of the style loop at key %s", key));
            break;
        }
        styles.push_back(style);
    } while (true);
    lua_settop(state, top);
    return false;
}

double TWindowStyle::GetNumber(const KString& key, double fallback) {
    lua_State* state = State();
    TLuaStackGuard keeper(state);
    // lua_tonumber gives 0 for a found value that is not a number.
    return Find(key, true) ? lua_tonumber(state, -1) : fallback;
}

int32_t TWindowStyle::GetInt(const KString& key, int32_t fallback) {
    return LuaNumberToInt(GetNumber(key, static_cast<double>(fallback)));
}

KString TWindowStyle::GetString(const KString& key, const KString& fallback) {
    lua_State* state = State();
    TLuaStackGuard keeper(state);
    return Find(key, true) ? LuaPopString(state) : fallback;
}

bool TWindowStyle::GetBool(const KString& key, bool fallback) {
    lua_State* state = State();
    TLuaStackGuard keeper(state);
    return Find(key, true) ? LuaPopBool(state) : fallback;
}

TLuaTable* TWindowStyle::GetTable(const KString& key) {
    lua_State* state = State();
    TLuaStackGuard keeper(state);
    // The new object is made from the found value while it is still on top; the guard restores the
    // stack only after the return value exists.
    return Find(key, true) ? new TLuaTable(state) : nullptr;
}

TLuaFunction* TWindowStyle::GetFunction(const KString& key) {
    lua_State* state = State();
    TLuaStackGuard keeper(state);
    return Find(key, true) ? new TLuaFunction(state) : nullptr;
}

} // namespace KS50
