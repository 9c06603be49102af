/*
 * Checks how the run entry turns command-line text into global settings: option pairs after
 * `options=`, and a cheat code after `--cheat`. Each case clears the settings first so that
 * earlier cases leave nothing behind.
 */
#include "engine/app/run.h"

#include <gtest/gtest.h>

#include "engine/base/settingsmap.h"

using namespace KS50;

TEST(RunEntry, OptionPairsBecomeSettings) {
    struct Case {
        const char* commandLine;
        std::vector<std::pair<const char*, const char*>> settings;
    };
    // Pairs split on `&` or a blank, and a blank right after options= gives none; words without
    // `=` set nothing, and only the first `=` splits, so opt.a=x=y keeps x=y.
    const Case cases[] = {
        {"x options=opt.a=1&opt.b=2", {{"opt.a", "1"}, {"opt.b", "2"}}},
        {"options=opt.a=1 opt.b=2", {{"opt.a", "1"}, {"opt.b", "2"}}},
        {"options= opt.a=1", {{"opt.a", "unset"}}},
        {"options=abc", {{"abc", "unset"}}},
        {"options=opt.a=1 -switch", {{"opt.a", "1"}, {"-switch", "unset"}}},
        {"options=opt.a=x=y&opt.b=", {{"opt.a", "x=y"}, {"opt.b", ""}}},
        {"no options here", {{"opt.a", "unset"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        ClearSettings();
        ApplyOptionPairs(c.commandLine);
        for (const auto& [key, value] : c.settings)
            EXPECT_STREQ(GetSetting(key, "unset").CStr(), value) << key;
    }
}

TEST(RunEntry, CheatCodeRunsToTheFirstBlank) {
    struct Case {
        const char* commandLine;
        const char* code;
    };
    // The code follows `=` or `:` and ends at the first blank; with no separator nothing is set.
    const Case cases[] = {
        {"--cheat=ABC123 -other", "ABC123"},
        {"-x --cheat:CODE", "CODE"},
        {"--cheat", "unset"},
        {"--cheat= rest", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        ClearSettings();
        ApplyCheatCode(c.commandLine);
        EXPECT_STREQ(GetSetting("cheatcode", "unset").CStr(), c.code);
    }
}
