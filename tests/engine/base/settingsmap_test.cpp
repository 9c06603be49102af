#include "engine/base/settingsmap.h"

#include <gtest/gtest.h>

using namespace KS50;

TEST(SettingsMap, ReadsWithDefaultsAndBooleans) {
    SetSetting("test.empty", "");
    SetSetting("test.Case", "upper");
    EXPECT_STREQ(GetSetting("test.empty", "fallback").CStr(), "");
    EXPECT_STREQ(GetSetting("test.missing", "fallback").CStr(), "fallback");
    EXPECT_STREQ(GetSetting("test.case", "other key").CStr(), "other key");
    EXPECT_STREQ(GetSetting("test.Case").CStr(), "upper");

    struct Case {
        const char* value;
        bool expected;
    };
    const Case cases[] = {{"0", false}, {"1", true}, {"2", true}, {"-1", true},
                          {"true", false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetSetting("test.flag", c.value);
        EXPECT_EQ(GetSettingBool("test.flag"), c.expected);
    }
    EXPECT_FALSE(GetSettingBool("test.never.set"));
}
