// Builds description tables and default-style chains from the input (nested
// tables, parents that loop, every Lua type, NaN) and reads them through a
// window style: no crash, no hang, and the Lua stack as it was.

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/script/luaobjectwrapper.h"
#include "engine/script/windowstyle.h"

namespace {

constexpr int kTables = 4;
const char* const kKeys[] = {"size", "parent", "label", "x"};

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Pushes a value of the kind the input picks; tables come from the pool.
void PushValue(lua_State* state, Input& input) {
    const uint8_t kind = input.Byte();
    const uint8_t detail = input.Byte();
    switch (kind % 9) {
    case 0:
        lua_pushnil(state);
        break;
    case 1:
        lua_pushboolean(state, detail & 1);
        break;
    case 2:
        lua_pushnumber(state, (static_cast<int>(detail) - 128) / 7.0);
        break;
    case 3:
        lua_pushnumber(state, std::numeric_limits<double>::quiet_NaN());
        break;
    case 4:
        lua_pushnumber(state, detail & 1 ? 1e300 : -1e300);
        break;
    case 5:
        lua_pushstring(state, detail & 1 ? "yes" : "3.5");
        break;
    case 6:
        lua_rawgeti(state, 1, 1 + detail % kTables);
        break;
    case 7:
        lua_pushcfunction(state, [](lua_State*) { return 0; });
        break;
    default:
        lua_pushlightuserdata(state, nullptr);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    lua_State* state = luaL_newstate();
    lua_newtable(state); // the pool, at index 1
    for (int i = 1; i <= kTables; ++i) {
        lua_newtable(state);
        lua_rawseti(state, 1, i);
    }
    while (!input.Empty()) {
        const uint8_t op = input.Byte();
        if (op % 5 == 0) { // the default style
            PushValue(state, input);
            lua_setglobal(state, "gCurrentDefaultStyle");
            continue;
        }
        lua_rawgeti(state, 1, 1 + op % kTables);
        lua_pushstring(state, kKeys[(op >> 2) % 4]);
        PushValue(state, input);
        lua_rawset(state, -3);
        lua_pop(state, 1);
    }
    {
        // The wrapper lets go of its table before the state closes.
        lua_rawgeti(state, 1, 1);
        KS50::TLuaTable table(state);
        KS50::TWindowStyle style(&table);
        const int top = lua_gettop(state);
        for (const char* key : kKeys) {
            style.GetInt(key, 1);
            style.GetNumber(key, 2);
            style.GetString(key, "d");
            style.GetBool(key, true);
            delete style.GetTable(key);
            delete style.GetFunction(key);
            if (lua_gettop(state) != top) std::abort();
        }
    }
    lua_close(state);
    return 0;
}
