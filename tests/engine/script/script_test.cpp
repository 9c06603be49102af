/*
 * Tests for TScript: running asset scripts in its own Lua state, caching compiled chunks through
 * TScriptCode and the asset manager, logging Lua errors, and turning a returned function into a
 * coroutine that Animate resumes. Other tests cover helper functions defined for Lua, the package
 * path and require from packs, and wrappers or threads that outlive their script. Each test gets a
 * fresh asset manager, and scripts are written under assets, followed by a rescan. Run fails a
 * test when the count of logged Lua errors rises, and Global reads a global through LuaToString,
 * so nil and non-text values read as "".
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/assetmanager.h"
#include "engine/base/settingsmap.h"
#include "engine/files/assetfolders.h"
#include "engine/script/luathread.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/script.h"
#include "engine/script/scriptcode.h"
#include "tests/engine/files/filetree.h"
#include "tests/support/packbuilder.h"

using namespace KS50;

class Script : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        // TScriptCode::Load registers compiled chunks with this manager, as the Find check in the
        // caching test shows. It is destroyed before the base tear-down, in the reverse of SetUp's
        // order.
        manager = std::make_unique<TAssetManager>();
    }
    void TearDown() override {
        manager.reset();
        LoggedFileTreeTest::TearDown();
    }

    void WriteScript(const std::string& name, const std::string& text) {
        Write("assets/" + name, text);
        // Every write is followed by a rescan, so the asset list includes the new or changed file.
        ScanAssetFolder("assets", "");
    }

    // Runs Lua text through the script, failing the test on a Lua error.
    void Run(const std::string& text) {
        // Comparing counts taken before and after means errors logged earlier in the test do not
        // fail this call.
        const int errors = CountInLog("Lua error");
        script.DoLuaString(text.c_str());
        ASSERT_EQ(CountInLog("Lua error"), errors) << text << "\n" << Log();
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
    // RunScript must leave the stack height unchanged. The script sees table, string and package;
    // io and os are absent, while jit is present.
    const int top = lua_gettop(script.GetLuaState());
    EXPECT_TRUE(script.RunScript("scripts/a.lua"));
    EXPECT_EQ(lua_gettop(script.GetLuaState()), top);
    EXPECT_EQ(Global("answer"), "42!!");
    EXPECT_EQ(Global("kinds"), "table nil nil table");
    lua_State* state = script.GetLuaState();
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "path");
    EXPECT_STREQ(lua_tostring(state, -1), "?.lua;scripts/?.lua");
    lua_pop(state, 2);
    lua_getglobal(state, "_SCRIPT");
    EXPECT_EQ(lua_touserdata(state, -1), &script);
    lua_pop(state, 1);
}

TEST_F(Script, Failures) {
    WriteScript("scripts/syntax.lua", "this is not lua");
    WriteScript("scripts/fails.lua", "error('stop here')");
    // An empty name or a missing file fails without logging a Lua error. Syntax and runtime errors
    // each log one, naming the file or the message, plus a line with the failure code.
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
    WriteScript("scripts/b.lua", "counter = 1");
    // Text after "?" is not part of the cache key. The chunk is found under the bare name, and a
    // later Load of that name returns the same object.
    const auto code = TScriptCode::Load("scripts/b.lua?some,options", "", nullptr);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->GetLoadState(), kAssetLoaded);
    EXPECT_EQ(code->GetBytes().compare(0, 3, "\x1bLJ"), 0); // LuaJIT bytecode, not text
    EXPECT_EQ(manager->Find("scripts/b.lua"), code);
    EXPECT_EQ(TScriptCode::Load("scripts/b.lua", "", nullptr), code);
    EXPECT_FALSE(TScriptCode::Load("", "", nullptr));
}

TEST_F(Script, AFileIsCompiledOncePerName) {
    WriteScript("scripts/b.lua", "counter = (counter or 0) + 1");
    EXPECT_TRUE(script.RunScript("scripts/b.lua"));
    // Nothing else holds the chunk: the cache keeps it, and it runs again
    // after the source has changed.
    WriteScript("scripts/b.lua", "counter = 100");
    // The second run uses the cached chunk, not the rewritten source, so the counter goes from 1
    // to 2 rather than to 100.
    EXPECT_TRUE(script.RunScript("scripts/b.lua"));
    EXPECT_EQ(Global("counter"), "2");
}

TEST_F(Script, ACompileErrorIsReported) {
    WriteScript("scripts/bad.lua", "x = = 1");
    KString error;
    EXPECT_FALSE(TScriptCode::Load("scripts/bad.lua", "", &error));
    // The error text carries the chunk name and line as "bad.lua:1:".
    EXPECT_NE(std::string(error.CStr()).find("bad.lua:1:"), std::string::npos) << error.CStr();
}

TEST_F(Script, LuaToString) {
    lua_State* state = script.GetLuaState();
    lua_pushstring(state, "text");
    lua_pushnumber(state, 12);
    lua_pushboolean(state, 1);
    lua_pushnil(state);
    lua_newtable(state);
    // Strings and numbers convert to text. The boolean, nil, the table and index 6, above the top
    // of 5, all give "".
    const std::pair<int, const char*> cases[] = {{1, "text"}, {2, "12"}, {3, ""},
                                                 {4, ""},     {5, ""},   {6, ""}};
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(LuaToString(state, index).CStr(), expected);
    }
    lua_settop(state, 0);
}

TEST_F(Script, AReturnedFunctionRunsAsACoroutineOfTheScript) {
    lua_State* own = script.GetLuaState();
    WriteScript("scripts/co.lua", R"(
        step = 0
        return function()
            step = 1
            coroutine.yield()
            step = 2
        end
    )");
    EXPECT_FALSE(script.IsScheduled());
    EXPECT_TRUE(script.RunScript("scripts/co.lua"));
    // The returned function is resumed once right away, reaching the first yield. While it waits,
    // GetLuaState returns the coroutine's thread instead of the script's own state.
    EXPECT_EQ(Global("step"), "1"); // resumed once at the start
    EXPECT_TRUE(script.IsScheduled());
    EXPECT_TRUE(script.IsYielded());
    EXPECT_NE(script.GetLuaState(), own);
    EXPECT_TRUE(script.IsReady(0));
    // Animate resumes the coroutine to its end. The script then returns to its own state with an
    // empty stack.
    EXPECT_TRUE(script.Animate());
    EXPECT_EQ(Global("step"), "2");
    EXPECT_FALSE(script.IsScheduled()); // finished: stopped, kept in its list
    EXPECT_EQ(script.GetLuaState(), own);
    EXPECT_EQ(lua_gettop(own), 0);
}

TEST_F(Script, AReturnedNumberLeavesTheStackAsItWas) {
    lua_State* state = script.GetLuaState();
    lua_pushnumber(state, 1);
    WriteScript("scripts/n.lua", "return 5");
    // A returned value that is not a function schedules nothing, and the caller's value below it
    // stays on the stack.
    EXPECT_TRUE(script.RunScript("scripts/n.lua"));
    EXPECT_EQ(lua_gettop(state), 1);
    EXPECT_FALSE(script.IsScheduled());
    lua_settop(state, 0);
}

TEST_F(Script, ACoroutineThatFailsStopsTheScript) {
    script.DoLuaString("return function() coroutine.yield() error('late') end", -1, 1);
    EXPECT_TRUE(script.IsYielded());
    // An error raised on resume still lets Animate return true, but the script ends neither
    // scheduled nor yielded.
    EXPECT_TRUE(script.Animate());
    EXPECT_FALSE(script.IsScheduled());
    EXPECT_FALSE(script.IsYielded());
}

TEST_F(Script, EachFailedCallLogsOneLuaError) {
    lua_State* state = script.GetLuaState();
    script.DoLuaString("error('boom')");
    EXPECT_EQ(CountInLog("Lua error: "), 1);
    EXPECT_EQ(CountInLog("DoLuaString"), 0);
    // Each failure logs one "Lua error: " line. Asking RunFunction for two results additionally
    // logs its failure line with the counts, while asking for one does not.
    luaL_loadstring(state, "error('twice')");
    EXPECT_NE(script.RunFunction(0, 1), 0);
    EXPECT_EQ(CountInLog("RunFunction failure"), 0);
    lua_settop(state, 0);
    luaL_loadstring(state, "error('three')");
    EXPECT_NE(script.RunFunction(0, 2), 0);
    EXPECT_EQ(CountInLog("Lua error: "), 3);
    EXPECT_EQ(
        CountInLog("TScript::RunFunction failure. Too many return results? (2, FAILURE CODE 2)"),
        1);
    lua_settop(state, 0);
}

TEST_F(Script, DoLuaStringReportsParseErrors) {
    Run("LuaErrorMessage = function(message) reported = message end");
    // Parse errors take a separate route: the log has the "DoLuaString" line and "when parsing"
    // but no "Lua error". The Lua LuaErrorMessage function receives the same text, and the error
    // value remains on the stack.
    script.DoLuaString("x = = 1");
    EXPECT_EQ(CountInLog("DoLuaString x = = 1 Lua Error: "), 1);
    EXPECT_EQ(CountInLog("\twhen parsing"), 1);
    EXPECT_EQ(CountInLog("Lua error"), 0);
    EXPECT_NE(Global("reported").find("when parsing"), std::string::npos);
    EXPECT_EQ(Global("reported").rfind("Lua Error: ", 0), 0u);
    EXPECT_EQ(lua_gettop(script.GetLuaState()), 1); // the error value stays
}

TEST_F(Script, GetClosureKeepsEachClosuresArguments) {
    // Each GetClosure result keeps its own bound arguments, so a gives 3 both times and b gives
    // 30. toparams spreads a table into separate values.
    Run(R"(
        local function add(x, y) return x + y end
        local a, b = GetClosure(add, 1, 2), GetClosure(add, 10, 20)
        sums = a() .. "," .. b() .. "," .. a()
        unpacked = table.concat({ toparams({ "p", "q", "r" }) })
    )");
    EXPECT_EQ(Global("sums"), "3,30,3");
    EXPECT_EQ(Global("unpacked"), "pqr");
}

TEST_F(Script, DumpTableWritesTheGoldenText) {
    // Both spellings write through DebugOut, indenting two spaces per level. The self-referencing
    // table stops after five nested openings with "...", and the accumulator global is left empty.
    Run(R"(
        DebugOut = function(text) dumped = (dumped or "") .. text end
        DumpTable({ 10, { 20, "x" }, true })
        local loop = {}
        loop[1] = loop
        Dumptable(loop)
    )");
    EXPECT_EQ(Global("dumped"), "Dump Table: \n"
                                "  1 -> 10\n"
                                "  2 -> {\n"
                                "    1 -> 20\n"
                                "    2 -> x\n"
                                "  }\n"
                                "  3 -> true\n"
                                "Dump Table: \n"
                                "  1 -> {\n"
                                "    1 -> {\n"
                                "      1 -> {\n"
                                "        1 -> {\n"
                                "          1 -> {\n"
                                "            ...\n"
                                "          }\n"
                                "        }\n"
                                "      }\n"
                                "    }\n"
                                "  }\n");
    EXPECT_EQ(Global("_accumulated_table_data"), "");
}

TEST_F(Script, ACallIntoASuspendedScriptRunsOnItsOwnState) {
    // The coroutine never ends, so the script stays yielded for the rest of the test.
    script.DoLuaString("return function() while true do coroutine.yield() end end", -1, 1);
    ASSERT_TRUE(script.IsYielded());
    lua_State* thread = script.GetLuaState();
    lua_getglobal(thread, "tostring");
    lua_pushnumber(thread, 7);
    lua_pushnumber(thread, 8); // a second argument, bound into the closure too
    // The call runs on the coroutine's thread and returns 0. The coroutine stays yielded and the
    // state stays the same, while globals remain shared with the script.
    EXPECT_EQ(script.RunFunction(2, 1), 0);
    EXPECT_TRUE(script.IsYielded());
    EXPECT_EQ(script.GetLuaState(), thread);
    Run("after = 'still running'");
    EXPECT_EQ(Global("after"), "still running");
}

TEST_F(Script, PackagePathIsSetAsTextAndPassedOn) {
    // The path is stored as text, never run as Lua, so x stays nil and reads as "". A coroutine
    // started afterwards keeps the same path.
    script.SetPackagePath("a'; x=1 --");
    Run("path, leaked = package.path, x");
    EXPECT_EQ(Global("path"), "a'; x=1 --");
    EXPECT_EQ(Global("leaked"), "");
    EXPECT_EQ(script.GetPackagePath(), KString("a'; x=1 --"));
    // A coroutine's set-up keeps the script's path.
    script.DoLuaString("return function() coroutine.yield() end", -1, 1);
    Run("path = package.path");
    EXPECT_EQ(Global("path"), "a'; x=1 --");
}

TEST_F(Script, RequireFindsAModuleInAPack) {
    Write("assets/mods.qxp",
          testsupport::BuildPack({{"scripts/answer.lua", "return { value = 42 }"}}));
    // Scanning the folders makes the pack's files visible, so require('answer') resolves to
    // scripts/answer.lua through the "scripts/?.lua" entry of the package path.
    InitAssetFolders();
    Run("value = require('answer').value");
    EXPECT_EQ(Global("value"), "42");
}

TEST_F(Script, DeletingAThreadMidCoroutineKeepsTheSharedState) {
    Run("weak = setmetatable({}, { __mode = 'v' })");
    lua_State* state = script.GetLuaState();
    auto thread = std::make_unique<TLuaThread>(state, 50000);
    lua_State* co = thread->GetLuaState();
    luaL_loadstring(co, "weak[1] = coroutine.running() coroutine.yield()");
    // The coroutine is left suspended at its yield. Deleting the thread then drops its reference,
    // so it is collected while the shared state keeps working.
    EXPECT_EQ(thread->Resume(0), LUA_YIELD);
    thread.reset();
    Run("collectgarbage() collectgarbage() gone = tostring(weak[1] == nil)");
    EXPECT_EQ(Global("gone"), "true");
}

TEST(ScriptLifetime, WrappersAndCoroutinesMayOutliveTheScript) {
    auto script = std::make_unique<TScript>();
    lua_State* state = script->GetLuaState();
    script->DoLuaString("return function() coroutine.yield() end", -1, 1);
    ASSERT_TRUE(script->IsYielded());
    lua_newtable(script->GetLuaState());
    TLuaTable table(script->GetLuaState());
    lua_newtable(state);
    auto later = new TLuaTable(state);
    later->DeleteLater();
    EXPECT_EQ(table.GetState(), state);
    // Destroying the script while a coroutine is suspended and wrappers still exist leaves the
    // wrapper detached. It reports a null state and its reader returns the default.
    script.reset();
    EXPECT_EQ(table.GetState(), nullptr);
    EXPECT_EQ(table.GetNumber(1, 5), 5);
}

TEST(ScriptWithoutJit, TheSettingLeavesTheJitLibraryOut) {
    // The setting is read once per process: look in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process re-runs the binary under the threadsafe style and reports through its exit
    // code. std::_Exit ends it without running destructors or exit handlers, so 0 means all three
    // checks held.
    EXPECT_EXIT(
        {
            SetSetting("nojit", "1");
            TScript script;
            lua_State* state = script.GetLuaState();
            lua_getglobal(state, "jit");
            const bool noJit = lua_isnil(state, -1);
            const bool runs = luaL_dostring(state, "x = 0 for i = 1, 100 do x = x + i end") == 0;
            // Coroutines start without a native stack of their own.
            script.DoLuaString("return function() coroutine.yield() end", -1, 1);
            std::_Exit(noJit && runs && script.IsYielded() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
