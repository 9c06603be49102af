/*
 * Tests the process-wide settings store: reads with a fallback, integer flags and the change
 * handler. Changing any of cheatcode, encryptionkey or computerid sets cheatmode to "1" or "0",
 * depending on whether the code equals DebugCode of the other two. Values persist across tests,
 * since the store is reached only through free functions, so each test sets the keys it reads.
 */
#include "engine/base/settingsmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KS50;

namespace {
// File-global because the handler is a plain function pointer with no context.
std::vector<std::string> g_changes;
void RecordChange(const KString& key, const KString& value) {
    g_changes.push_back(std::string(key.CStr()) + "=" + value.CStr());
}
} // namespace

TEST(SettingsMap, ReadsWithDefaultsAndBooleans) {
    SetSetting("test.empty", "");
    SetSetting("test.Case", "upper");
    // A stored empty value is returned as it is; the fallback applies only to keys never set.
    EXPECT_STREQ(GetSetting("test.empty", "fallback").CStr(), "");
    EXPECT_STREQ(GetSetting("test.missing", "fallback").CStr(), "fallback");
    // Keys are case-sensitive: test.case does not find test.Case.
    EXPECT_STREQ(GetSetting("test.case", "other key").CStr(), "other key");
    EXPECT_STREQ(GetSetting("test.Case").CStr(), "upper");

    struct Case {
        const char* value;
        bool expected;
    };
    // Only a nonzero integer reads as true; words such as true or yes and the empty value read as
    // false.
    const Case cases[] = {{"0", false},    {"1", true},    {"2", true}, {"-1", true},
                          {"true", false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetSetting("test.flag", c.value);
        EXPECT_EQ(GetSettingBool("test.flag"), c.expected);
    }
    EXPECT_FALSE(GetSettingBool("test.never.set"));
}

TEST(SettingsMap, OnlyTheDebugInputsRerunTheEvaluation) {
    SetSetting("computerid", "0123456789ABCDEF");
    SetSetting("encryptionkey", "123456789ABC");
    const KString code = DebugCode("0123456789ABCDEF", "123456789ABC");
    SetSetting("cheatcode", "wrong");
    // A code that does not match leaves cheatmode at "0".
    EXPECT_STREQ(GetSetting("cheatmode").CStr(), "0");

    SetSetting("cheatmode", "1"); // forced; only the three inputs re-evaluate
    SetSetting("windowtitle", "anything");
    EXPECT_STREQ(GetSetting("cheatmode").CStr(), "1");

    // Each round first sets all three inputs so they match, then changes one and expects cheatmode
    // to drop.
    for (const char* key : {"cheatcode", "encryptionkey", "computerid"}) {
        SCOPED_TRACE(key);
        SetSetting("cheatcode", code);
        SetSetting("encryptionkey", "123456789ABC");
        SetSetting("computerid", "0123456789ABCDEF");
        EXPECT_STREQ(GetSetting("cheatmode").CStr(), "1");
        SetSetting(key, "changed");
        EXPECT_STREQ(GetSetting("cheatmode").CStr(), "0");
    }
    SetSetting("cheatcode", "");
    SetSetting("encryptionkey", "");
    EXPECT_STREQ(GetSetting("cheatmode").CStr(), "0");
}

TEST(SettingsMap, ChangesReachTheHandlerOnlyWhileOneIsSet) {
    // The list is cleared first, since it is global and could hold entries from earlier work.
    g_changes.clear();
    SetSetting("test.before", "1");
    SetSettingChangeHandler(&RecordChange);
    SetSetting("viewportscale", "0.5");
    SetSettingChangeHandler(nullptr);
    SetSetting("test.after", "1");
    // Only the change made while the handler was set arrives, as key=value.
    EXPECT_EQ(g_changes, std::vector<std::string>{"viewportscale=0.5"});
}
