// Scripts that run too long without yielding are stopped, each with one log
// line naming it, and the window script goes on.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "engine/files/assetfolders.h"
#include "engine/script/scriptrunguard.h"
#include "tests/engine/script/windowscriptfixture.h"

using namespace KS50;

namespace {

// The limit is lowered so the endless loops stop within a fifth of a second. TearDown puts back
// kScriptRunLimitMs.
constexpr uint32_t kTestLimitMs = 200;
// The part of the text that every stop line holds, whatever script it names.
constexpr const char* kStopLine = "without yielding: it ran too long";

class ScriptRunGuard : public WindowScriptFixture {
protected:
    void SetUp() override {
        WindowScriptFixture::SetUp();
        SetScriptRunLimit(kTestLimitMs);
    }
    void TearDown() override {
        SetScriptRunLimit(kScriptRunLimitMs);
        WindowScriptFixture::TearDown();
    }
    // The log's lines that hold the text.
    std::vector<std::string> LinesWith(const std::string& text) const {
        std::vector<std::string> lines;
        const std::string log = Log();
        for (size_t start = 0; start < log.size();) {
            size_t end = log.find('\n', start);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(start, end - start);
            if (line.find(text) != std::string::npos) lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
};

TEST_F(ScriptRunGuard, AnEndlessLoopIsStoppedWithOneLineNamingItAndTheScriptGoesOn) {
    Write("assets/dialogs/spin.lua", "local turns = 0\nwhile true do turns = turns + 1 end\n");
    ScanAssetFolder("assets", "");
    const struct {
        const char* how;
        const char* text;  // run by DoLuaString
        const char* named; // in the stop line
    } cases[] = {
        {"in a coroutine", "return function() while true do end end", "return function()"},
        {"in a dialog file", "return function() DoModal('dialogs/spin.lua') end",
         "Script dialogs/spin.lua:2 "},
        {"at the top", "local n = 0 while true do n = n + 1 end", "local n = 0"},
        {"catching each stop",
         "return function() while true do pcall(function() "
         "while true do end end) end end",
         "while true do pcall("},
        {"catching each stop of a file it runs",
         "return function() while true do pcall(dofile, 'dialogs/spin.lua') end end",
         "Script dialogs/spin.lua:2 "},
        {"through a command",
         "return function() gDeferredCommand = function() "
         "while true do end end; Yield() end",
         "gDeferredCommand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Counts are taken before each case, so every check below is about what this case added.
        const int stops = CountInLog(kStopLine);
        const int errors = CountInLog("Lua error");
        const int failures = CountInLog("Failed to run");
        script->DoLuaString(c.text);
        // The stopped coroutine is gone, so the script no longer reports a yield.
        EXPECT_FALSE(script->IsYielded());
        const std::vector<std::string> lines = LinesWith(kStopLine);
        ASSERT_EQ(static_cast<int>(lines.size()), stops + 1) << Log();
        EXPECT_NE(lines.back().find(c.named), std::string::npos) << lines.back();
        EXPECT_EQ(CountInLog("Lua error"), errors) << Log();
        EXPECT_EQ(CountInLog("Failed to run"), failures) << Log();
        // The script takes the next text and the next coroutine as before.
        Run("after = '" + std::string(c.how) + "'");
        EXPECT_EQ(Global("after"), c.how);
        Run("return function() WaitForMessage(); woke = 'yes' end");
        EXPECT_TRUE(script->IsYielded());
        // A generic message wakes the coroutine waiting in WaitForMessage, which then sets woke.
        manager->OnScriptMessage(new TMessage(kGeneric, "go", nullptr), nullptr);
        EXPECT_EQ(Global("woke"), "yes");
        // woke is cleared so the next case cannot pass on this case's value.
        Run("woke = nil");
    }
}

TEST_F(ScriptRunGuard, TheLimitCountsEachRunBetweenYieldsNotTheWholeScript) {
    // Three runs of 60% of the limit each, with a wait between them.
    Run("return function() "
        "for i = 1, 3 do local start = GetTimer(); "
        "  while GetTimer() - start < " +
        std::to_string(kTestLimitMs * 6 / 10) +
        " do end; "
        "  WaitForMessage(nil) end; "
        "finished = 'yes' end");
    // Steps at most three times and stops early once the coroutine has finished.
    for (int i = 0; i < 3 && script->IsYielded(); ++i)
        Step();
    EXPECT_EQ(Global("finished"), "yes");
    EXPECT_EQ(CountInLog(kStopLine), 0) << Log();
}

} // namespace
