// Registry references to Lua values, and messages crossing into Lua.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

#include "engine/script/luaobjectwrapper.h"
#include "engine/script/message.h"
#include "engine/script/script.h"

using namespace KS50;

namespace {

// Fixture owning a TScript whose Lua state the helpers use directly, with ASSERTs on Lua text that
// fails to run.
class LuaValues : public testing::Test {
protected:
    lua_State* State() { return script.GetLuaState(); }
    void Run(const char* text) { ASSERT_EQ(luaL_dostring(State(), text), 0) << text; }
    // A wrapper of the value of a Lua expression.
    std::unique_ptr<TLuaTable> TableOf(const char* expression) {
        Run((std::string("wrapped = ") + expression).c_str());
        lua_getglobal(State(), "wrapped");
        return std::make_unique<TLuaTable>(State());
    }
    // Runs the collector twice, then evaluates whether the given weak slot has become nil, leaving
    // the stack as it was.
    bool Collected(const char* weakSlot) {
        Run("collectgarbage() collectgarbage()");
        Run((std::string("collected = ") + weakSlot + " == nil").c_str());
        lua_getglobal(State(), "collected");
        const bool collected = lua_toboolean(State(), -1) != 0;
        lua_pop(State(), 1);
        return collected;
    }

    TScript script;
};

// Deletions are counted, so that each message is freed exactly once.
class CountedMessage : public TMessage {
public:
    CountedMessage(int32_t type, const char* name, int* deletions)
        : TMessage(type, name, nullptr), m_deletions(deletions) {}
    ~CountedMessage() override { ++*m_deletions; }

private:
    int* m_deletions;
};

TEST_F(LuaValues, TableReaders) {
    const TColor white(1, 1, 1, 1);
    auto pair = TableOf("{ 1, 2 }");
    // Index 3 holds the number 7 and index 6 the string "2.5", so text and number readers convert
    // between the two. A non-numeric string reads as 0, while an index past the end gives the
    // default.
    auto three = TableOf("{ 1, 2, 7, 'x', { 0.5 }, '2.5' }");
    const int top = lua_gettop(State());
    EXPECT_STREQ(pair->GetString(3, "d").CStr(), "d");
    EXPECT_STREQ(three->GetString(3, "d").CStr(), "7");
    EXPECT_STREQ(three->GetString(5, "d").CStr(), ""); // a table has no text
    EXPECT_EQ(three->GetNumber(4, 9), 0);              // not numeric
    EXPECT_EQ(three->GetNumber(6, 9), 2.5);
    EXPECT_EQ(three->GetNumber(8, 9), 9);
    // The inner table supplies only its first component, 0.5 for red. Green and alpha come from
    // the white default, and a non-table entry gives the whole default.
    const TColor color = three->GetColor(5, white);
    EXPECT_EQ(color.r, 0.5f);
    EXPECT_EQ(color.g, 1.0f);
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_EQ(three->GetColor(1, white).r, 1.0f); // not a table: the default
    EXPECT_EQ(std::unique_ptr<TLuaTable>(three->GetTable(3)), nullptr);
    std::unique_ptr<TLuaTable> inner(three->GetTable(5));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetNumber(1, 0), 0.5);
    // PushField on a missing index reports false. The stack-top check that follows covers every
    // reader called after top was taken.
    EXPECT_FALSE(pair->PushField(3));
    EXPECT_EQ(lua_gettop(State()), top);
}

TEST_F(LuaValues, CopiesAreSeparateReferences) {
    Run("weak = setmetatable({}, { __mode = 'v' })");
    auto first = TableOf("{ 5 }");
    Run("weak[1] = wrapped wrapped = nil");
    // The copy takes its own reference, so dropping the first wrapper still leaves the table
    // reachable. The weak slot empties only after the second wrapper goes too.
    auto second = std::make_unique<TLuaTable>(*first);
    first.reset();
    EXPECT_EQ(second->GetNumber(1, 0), 5);
    EXPECT_FALSE(Collected("weak[1]"));
    second.reset();
    EXPECT_TRUE(Collected("weak[1]"));
}

TEST_F(LuaValues, DeleteLaterWaitsForTheScript) {
    Run("weak = setmetatable({}, { __mode = 'v' })");
    auto table = TableOf("{}");
    Run("weak[1] = wrapped wrapped = nil");
    Run("_SCRIPT = newproxy(true)"); // a script cannot redirect the queue
    // DeleteLater takes ownership, hence release. The reference stays until the script next runs a
    // function, here an empty chunk loaded just below.
    table.release()->DeleteLater();
    EXPECT_FALSE(Collected("weak[1]"));
    luaL_loadstring(State(), "");
    EXPECT_EQ(script.RunFunction(0, 0), 0); // deletes what waits
    EXPECT_TRUE(Collected("weak[1]"));
}

TEST_F(LuaValues, MessagesReadTheirFieldsInLua) {
    // The metatable must be registered before pushing, so the message userdata gets the field
    // lookup used in Lua.
    RegisterMessageMetatable(State());
    int deletions = 0;
    PushMessage(State(), new CountedMessage(kButtonPress, "ok", &deletions));
    lua_setglobal(State(), "msg");
    // msg.foo is an unknown field and reads as nil. Calling __index or __gc on a userdata that is
    // not a message gives nil and frees nothing, which the final deletion count of 1 confirms.
    Run(R"(
        fields = msg.type .. "," .. msg.name .. "," .. tostring(msg.foo)
        local meta = getmetatable(msg)
        other = tostring(meta.__index(newproxy(true), "type"))
        meta.__gc(newproxy(false))
    )");
    lua_getglobal(State(), "fields");
    EXPECT_STREQ(lua_tostring(State(), -1), "3,ok,nil");
    lua_getglobal(State(), "other");
    EXPECT_STREQ(lua_tostring(State(), -1), "nil");
    lua_pop(State(), 2);

    // ToMessage returns null for nil, for a plain userdata without the message metatable, and for
    // a light userdata.
    lua_pushnil(State());
    lua_newuserdata(State(), sizeof(TMessage*));
    lua_pushlightuserdata(State(), &deletions);
    for (int index = -3; index <= -1; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ToMessage(State(), index), nullptr);
    }
    lua_pop(State(), 3);

    lua_getglobal(State(), "msg");
    auto wrapper = std::make_unique<TLuaMessageWrapper>(State());
    // The wrapper copies the type and name and keeps a reference to the Lua value. Dropping msg
    // and collecting therefore leaves the message undeleted until the wrapper is reset.
    EXPECT_EQ(wrapper->m_type, kButtonPress);
    EXPECT_STREQ(wrapper->m_name.CStr(), "ok");
    EXPECT_STREQ(wrapper->GetMessage()->m_name.CStr(), "ok");
    EXPECT_TRUE(wrapper->IsA(TMessage::ClassId()));
    EXPECT_TRUE(wrapper->IsA(TLuaMessageWrapper::ClassId()));
    EXPECT_FALSE(wrapper->IsKindOf(TLuaMessageWrapper::ClassId()));
    EXPECT_STREQ(wrapper->GetClassName(), "TLuaMessageWrapper");
    Run("msg = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(deletions, 0); // the wrapper keeps it alive
    wrapper.reset();
    Run("collectgarbage() collectgarbage()");
    EXPECT_EQ(deletions, 1);
}

TEST(LuaMessages, ClassIdentity) {
    const TMessage message(kQuitNow, "q", nullptr);
    EXPECT_STREQ(message.GetClassName(), "TMessage");
    EXPECT_TRUE(message.IsKindOf(TMessage::ClassId()));
    EXPECT_FALSE(message.IsA(TLuaMessageWrapper::ClassId()));
    EXPECT_NE(TMessage::ClassId(), TLuaMessageWrapper::ClassId());
}

// Closing the state while a wrapper still exists frees the message exactly once. The wrapper then
// reports no message, and destroying it deletes nothing more.
TEST(LuaMessages, ClosingTheStateFreesTheMessageOnce) {
    int deletions = 0;
    std::unique_ptr<TLuaMessageWrapper> wrapper;
    {
        TScript script;
        lua_State* state = script.GetLuaState();
        RegisterMessageMetatable(state);
        PushMessage(state, new CountedMessage(kGeneric, "", &deletions));
        wrapper = std::make_unique<TLuaMessageWrapper>(state);
    }
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(wrapper->GetMessage(), nullptr); // the state is gone
    wrapper.reset();
    EXPECT_EQ(deletions, 1);
}

} // namespace
