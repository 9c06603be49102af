#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/assetmanager.h"
#include "engine/base/settingsmap.h"
#include "engine/files/assetfolders.h"
#include "engine/script/script.h"
#include "engine/script/scriptcode.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

class Script : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        manager = std::make_unique<TAssetManager>();
    }
    void TearDown() override {
        manager.reset();
        LoggedFileTreeTest::TearDown();
    }

    void WriteScript(const std::string& name, const std::string& text) {
        Write("assets/" + name, text);
        ScanAssetFolder("assets", "");
    }

    std::string Global(const char* name) {
        lua_State* state = script.GetLuaState();
        lua_getglobal(state, name);
        const std::string value = LuaToString(state, -1).CStr();
        lua_pop(state, 1);
        return value;
    }

    std::unique_ptr<TAssetManager> manager;
    TScript script;
};

TEST_F(Script, RunsAFileInItsOwnState) {
    WriteScript("scripts/a.lua", R"(
        answer = table.concat({ "4", "2" }) .. string.rep("!", 2)
        kinds = type(jit) .. " " .. type(io) .. " " .. type(os) .. " " .. type(package)
    )");
    const int top = lua_gettop(script.GetLuaState());
    EXPECT_TRUE(script.RunScript("scripts/a.lua"));
    EXPECT_EQ(lua_gettop(script.GetLuaState()), top);
    EXPECT_EQ(Global("answer"), "42!!");
    EXPECT_EQ(Global("kinds"), "table nil nil table");
    lua_State* state = script.GetLuaState();
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "path");
    EXPECT_STREQ(lua_tostring(state, -1), kDefaultPackagePath);
    lua_pop(state, 2);
    lua_getglobal(state, "_SCRIPT");
    EXPECT_EQ(lua_touserdata(state, -1), &script);
    lua_pop(state, 1);
}

TEST_F(Script, Failures) {
    WriteScript("scripts/syntax.lua", "this is not lua");
    WriteScript("scripts/fails.lua", "error('stop here')");
    EXPECT_FALSE(script.RunScript(""));
    EXPECT_FALSE(script.RunScript("scripts/missing.lua"));
    EXPECT_EQ(CountInLog("Lua error"), 0);
    EXPECT_FALSE(script.RunScript("scripts/syntax.lua"));
    EXPECT_EQ(CountInLog("Lua error: "), 1);
    EXPECT_EQ(CountInLog("syntax.lua"), 1);
    EXPECT_FALSE(script.RunScript("scripts/fails.lua"));
    EXPECT_EQ(CountInLog("Lua error: "), 2);
    EXPECT_EQ(CountInLog("stop here"), 1);
    EXPECT_EQ(CountInLog("Failed to run script scripts/fails.lua: 2"), 1);
    EXPECT_EQ(CountInLog("RunFunction failure"), 0);
}

TEST_F(Script, CompiledChunksAreCachedAsStrippedBytecode) {
    WriteScript("scripts/b.lua", "counter = (counter or 0) + 1");
    const auto code = TScriptCode::Load("scripts/b.lua?some,options", "", nullptr);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->GetLoadState(), kAssetLoaded);
    EXPECT_EQ(code->GetBytes().compare(0, 3, "\x1bLJ"), 0); // LuaJIT bytecode, not text
    EXPECT_EQ(manager->Find("scripts/b.lua"), code);
    EXPECT_EQ(TScriptCode::Load("scripts/b.lua", "", nullptr), code);
    // The cached chunk runs, also after the source has changed.
    WriteScript("scripts/b.lua", "counter = 100");
    EXPECT_TRUE(script.RunScript("scripts/b.lua"));
    EXPECT_TRUE(script.RunScript("scripts/b.lua"));
    EXPECT_EQ(Global("counter"), "2");
    EXPECT_FALSE(TScriptCode::Load("", "", nullptr));
}

TEST_F(Script, ACompileErrorIsReported) {
    WriteScript("scripts/bad.lua", "x = = 1");
    KString error;
    EXPECT_FALSE(TScriptCode::Load("scripts/bad.lua", "", &error));
    EXPECT_NE(std::string(error.CStr()).find("bad.lua:1:"), std::string::npos) << error.CStr();
}

TEST_F(Script, LuaToString) {
    lua_State* state = script.GetLuaState();
    lua_pushstring(state, "text");
    lua_pushnumber(state, 12);
    lua_pushboolean(state, 1);
    lua_pushnil(state);
    lua_newtable(state);
    const std::pair<int, const char*> cases[] = {{1, "text"}, {2, "12"}, {3, ""},
                                                 {4, ""},     {5, ""},   {6, ""}};
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(LuaToString(state, index).CStr(), expected);
    }
    lua_settop(state, 0);
}

TEST(ScriptWithoutJit, TheSettingLeavesTheJitLibraryOut) {
    // The setting is read once per process: look in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetSetting("nojit", "1");
            TScript script;
            lua_State* state = script.GetLuaState();
            lua_getglobal(state, "jit");
            const bool noJit = lua_isnil(state, -1);
            const bool runs = luaL_dostring(state, "x = 0 for i = 1, 100 do x = x + i end") == 0;
            std::_Exit(noJit && runs ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
