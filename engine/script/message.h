#pragma once
// Messages to windows and to Lua. In Lua a message is a full userdata holding
// the message pointer, with the registry's "qxMessageMetatable" as metatable;
// that metatable is what tells a message from any other userdata.

#include <cstdint>

#include "engine/base/classid.h"
#include "engine/base/kstring.h"
#include "engine/script/luaobjectwrapper.h"

struct lua_State;

namespace KS50 {

class TWindow;

// The message kinds the engine and the Lua framework use.
enum TMessageType : int32_t {
    kGeneric = 0,
    kCloseWindow = 1,
    kDefaultAction = 2,
    kButtonPress = 3,
    kPressAnyKey = 4,
    kQuitNow = 5,
    kModalClosed = 6,
    kTextEditChanged = 7,
    kCommandOnly = 8,
    kSliderValChanged = 9,
    kSliderMouseUp = 10,
    kSliderPageUp = 11,
    kSliderPageDown = 12,
    kLowMemoryWarning = 13,
    kUserMessageBase = 1000,
};

constexpr const char* kMessageMetatable = "qxMessageMetatable";

class TMessage {
public:
    // A null target means the focus window, else the top modal window.
    TMessage(int32_t type, const KString& name, TWindow* target);

    // The class identity: the creator of an empty message.
    static TClassId ClassId();
    virtual const char* GetClassName() const { return "TMessage"; }
    virtual bool IsA(TClassId id) const { return id == ClassId(); }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual ~TMessage() = default;

    int32_t m_type;
    KString m_name;
    TWindow* m_target; // not owned
};

// A message whose Lua userdata stays alive as long as this object.
class TLuaMessageWrapper : public TMessage {
public:
    // Takes the Lua message on top of the stack (popping it) and copies its
    // type, name and target; a value that is no message leaves type 0.
    explicit TLuaMessageWrapper(lua_State* state);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TLuaMessageWrapper"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TMessage::IsA(id); }

    // The message the Lua userdata holds; null once the state is gone.
    TMessage* GetMessage() const;
    // Pushes the Lua value it holds (nil once the state is gone).
    void PushValue(lua_State* onto) const { m_message.PushValue(onto); }

private:
    TLuaMessage m_message;
};

// A message made natively, in a new userdata; Lua owns it from now on.
void PushMessage(lua_State* state, TMessage* message);
// The message at the index; null for nil and for anything but a message
// userdata.
TMessage* ToMessage(lua_State* state, int index);
// Registers "qxMessageMetatable" with its __index ("type", "name") and __gc.
void RegisterMessageMetatable(lua_State* state);

} // namespace KS50
