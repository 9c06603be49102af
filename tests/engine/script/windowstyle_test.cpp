// Window styles over description tables and the default-style chain.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <climits>
#include <memory>
#include <string>

#include "engine/base/kstring.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/script.h"
#include "engine/script/windowstyle.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {

class WindowStyle : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        script = std::make_unique<TScript>();
    }
    void TearDown() override {
        table.reset();
        script.reset();
        LoggedFileTreeTest::TearDown();
    }
    lua_State* State() { return script->GetLuaState(); }
    // A style over the "desc" table that the Lua text sets up.
    TWindowStyle Style(const char* setup) {
        EXPECT_EQ(luaL_dostring(State(), setup), 0) << setup;
        // Pushes the global "desc", which is nil when the setup leaves it unset, so the wrapper
        // built on the next line comes right after the push.
        lua_getglobal(State(), "desc");
        // Each call replaces the previous table, so a style returned earlier must not be used
        // after a later Style call; the loops below make and use one style per case.
        table = std::make_unique<TLuaTable>(State());
        // The style keeps only the table's pointer, which is why the table lives in the fixture
        // until the next Style call or TearDown.
        return TWindowStyle(table.get());
    }

    std::unique_ptr<TScript> script;
    std::unique_ptr<TLuaTable> table;
};

// The lookup order the cases show: the desc table first, then gCurrentDefaultStyle and its own
// parent chain. The parent of desc is not followed (size 4 gives -1). A default that is nil, a
// string, or has a non-table parent ends the search with the caller's default. With no desc table
// the global of that name is read.
TEST_F(WindowStyle, WhereAKeyIsFound) {
    struct Case {
        const char* setup;
        int32_t expected; // GetInt("size", -1)
    };
    const Case cases[] = {
        {"desc = { size = 1 } gCurrentDefaultStyle = { size = 2 }", 1},
        {"desc = {} gCurrentDefaultStyle = { size = 2 }", 2},
        {"desc = {} gCurrentDefaultStyle = { parent = { parent = { size = 3 } } }", 3},
        {"desc = { parent = { size = 4 } } gCurrentDefaultStyle = {}", -1},
        {"desc = {} gCurrentDefaultStyle = nil", -1},
        {"desc = {} gCurrentDefaultStyle = 'plain'", -1},
        {"desc = {} gCurrentDefaultStyle = { parent = 5 }", -1},
        {"desc = nil size = 6 gCurrentDefaultStyle = nil", 6}, // no table: the global
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        TWindowStyle style = Style(c.setup);
        // Every lookup must leave the Lua stack as it found it.
        const int top = lua_gettop(State());
        EXPECT_EQ(style.GetInt("size", -1), c.expected);
        EXPECT_EQ(lua_gettop(State()), top);
    }
}

// A stored false counts as found, so the default style's true is never reached.
TEST_F(WindowStyle, FalseBeatsTheDefaultStyle) {
    TWindowStyle style = Style("desc = { shown = false } gCurrentDefaultStyle = { shown = true }");
    EXPECT_FALSE(style.GetBool("shown", true));
    // Find with true leaves the found value pushed; the test checks its type and pops it to keep
    // the stack balanced.
    EXPECT_TRUE(style.Find("shown", true));
    EXPECT_TRUE(lua_isboolean(State(), -1));
    lua_pop(State(), 1);
}

// GetInt truncates toward zero (2.9 gives 2, -2.9 gives -2), turns NaN into 0 and clamps
// out-of-range values to the int32 limits. GetBool gives false for strings, tables and zero, and
// true for any other number. GetString turns 12 into "12". GetNumber reads the numeric string
// '3.5' as 3.5.
TEST_F(WindowStyle, ValuesReadByEveryGetter) {
    TWindowStyle style = Style(R"(
        desc = { up = 2.9, down = -2.9, nan = 0/0, big = 1e12, small = -1e12, text = 'yes',
                 zero = 0, half = 0.5, number = 12, numeric = '3.5', list = { 1 },
                 action = function() end }
    )");
    const int top = lua_gettop(State());
    const std::pair<const char*, int32_t> ints[] = {
        {"up", 2},          {"down", -2},         {"nan", 0},
        {"big", INT32_MAX}, {"small", INT32_MIN}, {"missing", 9}};
    for (const auto& [key, expected] : ints) {
        SCOPED_TRACE(key);
        EXPECT_EQ(style.GetInt(key, 9), expected);
    }
    const std::pair<const char*, bool> bools[] = {
        {"text", false}, {"zero", false}, {"half", true}, {"list", false}, {"missing", true}};
    for (const auto& [key, expected] : bools) {
        SCOPED_TRACE(key);
        EXPECT_EQ(style.GetBool(key, true), expected);
    }
    // The string and the table each log once; 5 is Lua's table type (LUA_TTABLE).
    EXPECT_EQ(CountInLog("PopBool used on lua string yes"), 1);
    EXPECT_EQ(
        CountInLog("PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"), 1);
    EXPECT_STREQ(style.GetString("number", "").CStr(), "12");
    EXPECT_STREQ(style.GetString("missing", "d").CStr(), "d");
    EXPECT_EQ(style.GetNumber("numeric", 0), 3.5);
    // GetTable and GetFunction return objects the caller deletes, hence the unique_ptrs; a missing
    // key gives null.
    std::unique_ptr<TLuaTable> list(style.GetTable("list"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetNumber(1, 0), 1);
    EXPECT_TRUE(std::unique_ptr<TLuaFunction>(style.GetFunction("action")));
    EXPECT_FALSE(std::unique_ptr<TLuaTable>(style.GetTable("missing")));
    // This check runs while list is still alive, so holding a returned table leaves nothing on the
    // stack.
    EXPECT_EQ(lua_gettop(State()), top);
}

// A parent chain that returns to itself stops the search, logs once per lookup and yields the
// caller's default. The log is not cleared between setups, so the expected count grows by one each
// pass.
TEST_F(WindowStyle, ALoopingParentChainEndsWithTheDefault) {
    const char* setups[] = {
        "desc = {} gCurrentDefaultStyle = {} gCurrentDefaultStyle.parent = gCurrentDefaultStyle",
        "desc = {} local a, b, c = {}, {}, {} a.parent, b.parent, c.parent = b, c, a "
        "gCurrentDefaultStyle = a",
    };
    int lines = 0;
    for (const char* setup : setups) {
        SCOPED_TRACE(setup);
        TWindowStyle style = Style(setup);
        const int top = lua_gettop(State());
        EXPECT_EQ(style.GetInt("size", 4), 4);
        EXPECT_EQ(CountInLog("the parents of the style loop at key size"), ++lines);
        EXPECT_EQ(lua_gettop(State()), top);
    }
}

} // namespace
