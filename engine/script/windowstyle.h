#pragma once
// Reads a window's settings from its Lua description table, falling back to
// the default style in "gCurrentDefaultStyle" and that style's "parent"
// chain. Every getter leaves the Lua stack as it found it.

#include <cstdint>
#include <memory>

#include "engine/base/kstring.h"

struct lua_State;

namespace KS50 {

class TLuaFunction;
class TLuaTable;

class TWindowStyle {
public:
    // Over the description table, which the style does not own.
    explicit TWindowStyle(TLuaTable* table) : m_table(table) {}
    virtual ~TWindowStyle() = default;

    // True with the first non-nil value on top of the stack: the table's own,
    // else the default style's or one of its parents'.
    bool Find(const KString& key, bool useDefault);
    double GetNumber(const KString& key, double fallback);
    // Truncated toward zero; NaN reads 0 and numbers beyond int clamp.
    int32_t GetInt(const KString& key, int32_t fallback);
    KString GetString(const KString& key, const KString& fallback);
    bool GetBool(const KString& key, bool fallback);
    // New references to the value, or null when absent; the caller owns them.
    TLuaTable* GetTable(const KString& key);
    TLuaFunction* GetFunction(const KString& key);

private:
    // The window script's running state, where the description table lives.
    lua_State* State() const;

    TLuaTable* m_table;
};

} // namespace KS50
