// What scripts may load: Lua text through the engine's files, inside the
// game's folders, and nothing native.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

#include "engine/assets/assetmanager.h"
#include "engine/files/assetfolders.h"
#include "engine/script/luathread.h"
#include "engine/script/script.h"
#include "engine/script/scriptfiles.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {

class ScriptFiles : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        manager = std::make_unique<TAssetManager>();
        script = std::make_unique<TScript>();
    }
    void TearDown() override {
        // The script is released before the manager, the reverse of the order SetUp made them, and
        // both go before the base class's teardown runs.
        script.reset();
        manager.reset();
        LoggedFileTreeTest::TearDown();
    }

    // Reads a global through LuaToString and pops it, so the stack is back to its height before
    // the call. The tests compare a global that was never set with an empty string.
    std::string Global(const char* name) {
        lua_State* state = script->GetLuaState();
        lua_getglobal(state, name);
        // The characters are copied into a std::string before lua_pop, so the value outlives the
        // stack slot it came from.
        const std::string value = LuaToString(state, -1).CStr();
        lua_pop(state, 1);
        return value;
    }

    // Bytecode of a chunk that would set "hacked" to "yes".
    std::string Bytecode() {
        // The script itself makes the bytes with string.dump, and the helper reads them back from
        // the global it sets.
        script->DoLuaString("bytecode = string.dump(function() hacked = 'yes' end)");
        lua_State* state = script->GetLuaState();
        lua_getglobal(state, "bytecode");
        size_t length = 0;
        // Bytecode can hold zero bytes, so the length from lua_tolstring is kept and the string is
        // built from pointer and length rather than read up to the first zero.
        const char* bytes = lua_tolstring(state, -1, &length);
        std::string result(bytes, length);
        lua_pop(state, 1);
        return result;
    }

    std::unique_ptr<TAssetManager> manager;
    std::unique_ptr<TScript> script;
};

TEST_F(ScriptFiles, LoadsThatCouldEscapeAreRefusedWithOneLine) {
    // bc.lua puts bytecode inside the scripts folder and cmod.so sits outside the asset folder.
    // up.lua is in the asset root, so it can only be reached from scripts by going up a folder.
    Write("assets/scripts/bc.lua", Bytecode());
    Write("cmod.so", "\x7f"
                     "ELF");
    Write("assets/up.lua", "hacked = 'yes'");
    ScanAssetFolder("assets", "");
    // up.lua is a known script file, so a refusal of it below comes from the path used to reach
    // it, not from a missing file.
    ASSERT_TRUE(ScriptFileExists("up.lua"));
    struct Case {
        const char* text;
    };
    const Case cases[] = {
        {"package.loadlib('cmod.so', 'luaopen_cmod')()"},
        {"require 'ffi'"},
        {"require 'cmod'"},
        {"package.path = 'scripts/../?.lua' require 'up'"},
        {"dofile('/etc/passwd')"},
        {"dofile('::/etc/passwd')"},
        {"assert(loadfile('scripts/../up.lua'))()"},
        {"assert(loadstring(bytecode))()"},
        {"assert(load(bytecode))()"},
        {"assert(load(function() local b = bytecode bytecode = nil return b end))()"},
        {"dofile('scripts/bc.lua')"},
        {"package.path = 'scripts/?.lua' require 'bc'"},
    };
    // A running total of the error lines expected so far: ++errors in each check demands exactly
    // one new "Lua error: " line per case.
    int errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The bytecode global is made again before each case because the load-with-a-reader case
        // sets it to nil.
        script->DoLuaString("bytecode = string.dump(function() hacked = 'yes' end)");
        script->DoLuaString(c.text);
        EXPECT_EQ(CountInLog("Lua error: "), ++errors) << Log();
        EXPECT_EQ(Global("hacked"), "");
        // Cases overwrite package.path, so it is put back both through SetPackagePath and inside
        // Lua before the next case runs.
        script->SetPackagePath("?.lua;scripts/?.lua");
        script->DoLuaString("package.path = '?.lua;scripts/?.lua'");
    }
    // Running the bytecode file directly is refused with one more Lua error line.
    EXPECT_FALSE(script->RunScript("scripts/bc.lua"));
    EXPECT_EQ(CountInLog("Lua error: "), ++errors);
    // A name that climbs out of the folders is refused before anything loads: this gives its own
    // log line, not a Lua error.
    EXPECT_FALSE(script->RunScript("../up.lua"));
    EXPECT_EQ(CountInLog("Refused to run script ../up.lua"), 1);
    EXPECT_EQ(Global("hacked"), "");
}

// Plain text loads go through dofile, require, loadstring and load with a reader. A repeated
// require gives back the same cached table.
TEST_F(ScriptFiles, TextLoadsStillWork) {
    Write("assets/scripts/lib.lua", "function double(x) return 2 * x end");
    Write("assets/scripts/mod.lua", "return { name = 'mod' }");
    ScanAssetFolder("assets", "");
    script->DoLuaString(R"(
        dofile('scripts/lib.lua')
        name = require('mod').name
        again = tostring(require('mod') == require('mod'))
        sum = loadstring('return 1 + 2')() + load('return double(5)')()
        local parts = { 'return ', '4' }
        four = load(function() return table.remove(parts, 1) end)()
    )");
    EXPECT_EQ(CountInLog("Lua error"), 0) << Log();
    EXPECT_EQ(Global("name"), "mod");
    EXPECT_EQ(Global("again"), "true");
    EXPECT_EQ(Global("sum"), "13");
    EXPECT_EQ(Global("four"), "4");
}

TEST_F(ScriptFiles, ADofileMayYield) {
    Write("assets/scripts/dialog.lua", "stage = 1 coroutine.yield() stage = 2");
    ScanAssetFolder("assets", "");
    // Returning a function lets its body yield. After the call IsYielded is true, and Animate
    // resumes the coroutine from where dofile's chunk stopped.
    script->DoLuaString("return function() dofile('scripts/dialog.lua') end", -1, 1);
    EXPECT_EQ(Global("stage"), "1");
    EXPECT_TRUE(script->IsYielded());
    script->Animate();
    EXPECT_EQ(Global("stage"), "2");
    EXPECT_EQ(CountInLog("Lua error"), 0) << Log();
}

TEST_F(ScriptFiles, ARequiredModuleMayYield) {
    Write("assets/scripts/dialog.lua",
          "stage = 1 coroutine.yield() stage = 2 return { runs = stage }");
    ScanAssetFolder("assets", "");
    // The module yields in the middle of loading. After Animate it runs to its end, require
    // returns its table, and the caller then sets stage to 3. A second require and package.loaded
    // both give back that same table.
    script->DoLuaString(
        "return function() "
        "local first = require('dialog'); stage = 3; "
        "same = tostring(require('dialog') == first and package.loaded.dialog == first) "
        "end",
        -1, 1);
    EXPECT_EQ(Global("stage"), "1");
    EXPECT_TRUE(script->IsYielded());
    script->Animate();
    EXPECT_EQ(Global("stage"), "3"); // the module ran once, to its end, and the caller went on
    EXPECT_EQ(Global("same"), "true");
    EXPECT_FALSE(script->IsYielded());
    EXPECT_EQ(CountInLog("Lua error"), 0) << Log();
}

// A module that yields where no coroutine can be resumed gives one log line naming it, and the
// rest of its body never runs. Inside table.sort's comparator the yield would cross a native call.
TEST_F(ScriptFiles, AWaitThatCannotResumeNamesItsModule) {
    Write("assets/scripts/waits.lua", "coroutine.yield() reached = 'yes'");
    ScanAssetFolder("assets", "");
    // Outside a coroutine, and inside a coroutine under a native callback.
    const char* const cases[] = {
        "require 'waits'",
        "return function() table.sort({ 1, 2 }, function(a, b) require 'waits' end) end",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Clearing package.loaded makes each case load the module again rather than reuse what an
        // earlier case left.
        script->DoLuaString("package.loaded.waits = nil");
        // The count is taken before each case, so the check asks for exactly one new line.
        const int lines = CountInLog("Module waits cannot wait here");
        script->DoLuaString(text, -1, 1);
        EXPECT_EQ(CountInLog("Module waits cannot wait here"), lines + 1) << Log();
        EXPECT_EQ(Global("reached"), "");
    }
}

// Every coroutine runs the set-up again on the shared globals; a module that
// failed, or one still waiting in another coroutine, stays an error after it.
TEST_F(ScriptFiles, AModuleThatFailedOrStillLoadsStaysAnErrorAfterACoroutineStarts) {
    // broken fails while loading. waits yields and is never resumed here, so it stays part-way
    // through loading.
    Write("assets/scripts/broken.lua", "error('broken module')");
    Write("assets/scripts/waits.lua", "coroutine.yield() return { done = true }");
    ScanAssetFolder("assets", "");
    lua_State* state = script->GetLuaState();
    script->DoLuaString("require 'broken'");
    script->DoLuaString("return function() require 'waits' end", -1, 1);
    ASSERT_TRUE(script->IsYielded());
    // Starting another coroutine runs the set-up on the shared globals; the loop then checks that
    // both modules still fail.
    TLuaThread another(state, -1);
    for (const char* module : {"broken", "waits"}) {
        SCOPED_TRACE(module);
        lua_getglobal(state, "require");
        lua_pushstring(state, module);
        // require is called on the main state under lua_pcall. The call must fail with exactly the
        // loop-or-previous-error message for that module.
        EXPECT_NE(lua_pcall(state, 1, 1, 0), 0);
        EXPECT_EQ(std::string(LuaToString(state, -1).CStr()),
                  std::string("loop or previous error loading module '") + module + "'");
        lua_pop(state, 1);
    }
}

TEST(ScriptNames, SafeNames) {
    // Relative names, including one with a "user:" prefix or ".." inside a file name, are
    // accepted. A ".." segment with either slash, absolute and "::" paths, a drive letter, a
    // "\\host" path and the empty name are refused.
    const std::pair<const char*, bool> cases[] = {
        {"scripts/a.lua", true},   {"a.lua", true},
        {"user:save.lua", true},   {"..", false},
        {"../a.lua", false},       {"scripts/../../a.lua", false},
        {"scripts\\..\\a", false}, {"/etc/passwd", false},
        {"::/etc/passwd", false},  {"C:\\x.lua", false},
        {"\\\\host\\x", false},    {"", false},
        {"a..b.lua", true},
    };
    for (const auto& [name, safe] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsSafeScriptName(name), safe);
    }
}

} // namespace
