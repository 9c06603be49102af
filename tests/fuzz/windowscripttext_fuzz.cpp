// The window script's text globals over arbitrary bytes, invalid UTF-8
// included: the input is a key, a label and a string-table label, separated
// by NUL bytes. No crash, and each call answers strings.

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/stringtable.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowscript.h"

namespace {

// The text up to the next NUL (or the end), and the position after it;
// empty once the input is used up.
std::string Field(const std::string& input, size_t& at) {
    if (at >= input.size()) return std::string();
    const size_t end = std::min(input.find('\0', at), input.size());
    std::string field = input.substr(at, end - at);
    at = end + 1;
    return field;
}

void Call(lua_State* state, const char* global, const std::string& a, const std::string& b,
          int results) {
    lua_getglobal(state, global);
    lua_pushlstring(state, a.data(), a.size());
    lua_pushlstring(state, b.data(), b.size());
    lua_pushlstring(state, b.data(), b.size());
    if (lua_pcall(state, 3, results, 0) != 0) std::abort();
    for (int i = 1; i <= results; ++i)
        if (lua_type(state, -i) != LUA_TSTRING) std::abort();
    lua_settop(state, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KS50::TStringTable table;
    static KS50::TWindowScript* script = [] {
        KS50::TWindowHost host;
        host.stringTable = [] { return &table; };
        KS50::SetWindowHost(host);
        return new KS50::TWindowScript();
    }();
    lua_State* state = script->GetLuaState();
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    const std::string key = Field(input, at);
    const std::string label = Field(input, at);
    const std::string entry = at < input.size() ? input.substr(at) : std::string();
    Call(state, "TagHotKey", key, label, 1);
    // The label is the argument on top.
    Call(state, "StripKeyFromLabel", key, label, 2);
    Call(state, "_GetString", entry, key, 1);
    return 0;
}
