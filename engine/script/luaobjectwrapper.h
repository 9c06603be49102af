#pragma once
// References from native code to Lua values. The value sits in the registry of
// its state under the wrapper's own address, so a wrapper is never copied
// bitwise; destroying it lets the garbage collector have the value.

#include "engine/base/color.h"
#include "engine/base/kstring.h"

#include <memory>

struct lua_State;

namespace KS50 {

struct TLuaStateLife;

class TLuaObjectWrapper {
public:
    // Takes the value on top of the state's stack and pops it.
    explicit TLuaObjectWrapper(lua_State* state);
    virtual ~TLuaObjectWrapper();
    TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
    TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;

    // Pushes the value onto the wrapper's state, or onto the given thread of
    // it; nil once the state is closed.
    void PushValue() const;
    void PushValue(lua_State* onto) const;
    // The state the value lives in; null once a script has closed it.
    lua_State* GetState() const;

protected:
    // A second registry entry for the value another wrapper holds.
    TLuaObjectWrapper(const TLuaObjectWrapper& other, bool);

private:
    lua_State* m_state;
    std::weak_ptr<TLuaStateLife> m_life;
    bool m_tracked = false; // whether m_life was set
};

class TLuaFunction : public TLuaObjectWrapper {
public:
    using TLuaObjectWrapper::TLuaObjectWrapper;
};

class TLuaTable : public TLuaObjectWrapper {
public:
    using TLuaObjectWrapper::TLuaObjectWrapper;
    // A second reference to the same table.
    TLuaTable(const TLuaTable& other) : TLuaObjectWrapper(other, true) {}

    // Pushes table[key]; false (and nothing pushed) when it is nil.
    bool PushField(double key) const;
    // The field's text (a number converted, other kinds empty), else the default.
    KString GetString(double key, const KString& fallback) const;
    // The field as a number (0 when it is not numeric), else the default.
    double GetNumber(double key, double fallback) const;
    // The field when it is a table; null otherwise. The caller owns it.
    TLuaTable* GetTable(double key) const;
    // Entries 1 to 4 of the field's table, each falling back to the default's.
    TColor GetColor(double key, const TColor& fallback) const;
    // Hands this wrapper to the pending deletions of the script named by
    // "_SCRIPT"; it is deleted when that script next runs, resumes or ends.
    // Deleted at once when there is no such script.
    void DeleteLater();
};

class TLuaMessage : public TLuaObjectWrapper {
public:
    using TLuaObjectWrapper::TLuaObjectWrapper;
};

} // namespace KS50
