#include "engine/app/loadsettings.h"

#include <gtest/gtest.h>

#include "engine/base/settingsmap.h"
#include "platform/os/currentfolder.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {

// Runs the settings load with a given "assets/settings.xml" in the current folder.
void LoadFrom(const std::string& content) {
    testsupport::TempFolder folder;
    folder.Write("assets/settings.xml", content);
    const std::string before = platform::GetCurrentFolder();
    platform::SetCurrentFolder(folder.Path());
    LoadSettings();
    platform::SetCurrentFolder(before);
}

} // namespace

TEST(LoadSettings, EveryChildOfTheRootBecomesASetting) {
    LoadFrom("<?xml version=\"1.0\"?><anything><ls.a>1</ls.a><ls.empty/><!-- note -->"
             "<ls.Key>upper</ls.Key><ls.key>lower</ls.key>"
             "<ls.nested><ls.inner>x</ls.inner></ls.nested></anything>");
    EXPECT_STREQ(GetSetting("ls.a", "default").CStr(), "1");
    EXPECT_STREQ(GetSetting("ls.empty", "default").CStr(), "");
    EXPECT_STREQ(GetSetting("ls.Key").CStr(), "upper");
    EXPECT_STREQ(GetSetting("ls.key").CStr(), "lower");
    EXPECT_STREQ(GetSetting("ls.nested", "default").CStr(), "");
    EXPECT_STREQ(GetSetting("ls.inner", "not visited").CStr(), "not visited");
    EXPECT_FALSE(GetSetting("exepath").IsEmpty());
    EXPECT_FALSE(GetSetting("startupdir").IsEmpty());
}

TEST(LoadSettings, MalformedFileSetsNothing) {
    LoadFrom("<settings><ls.broken>1</ls.broken>");
    EXPECT_STREQ(GetSetting("ls.broken", "unset").CStr(), "unset");
}
