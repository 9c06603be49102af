/*
 * Tests LoadSettings, which reads assets/settings.xml from the current folder and makes each
 * direct child of the root element a setting named after the element, with its text as the value.
 * LoadFrom writes the file into a temporary folder and switches the current folder there only for
 * the call.
 */
#include "engine/app/loadsettings.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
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
    // The old folder is restored before the temporary one is removed at the end of this scope.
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
    // A child with its own children gives an empty value, and its inner elements are not read.
    EXPECT_STREQ(GetSetting("ls.nested", "default").CStr(), "");
    EXPECT_STREQ(GetSetting("ls.inner", "not visited").CStr(), "not visited");
    EXPECT_FALSE(GetSetting("exepath").IsEmpty());
    EXPECT_FALSE(GetSetting("startupdir").IsEmpty());
}

TEST(LoadSettings, MalformedFileSetsNothingAndIsLogged) {
    testsupport::TempFolder logFolder;
    OpenLog(logFolder.Path().c_str());
    LoadFrom("<settings><ls.broken>1</ls.broken>");
    LoadFrom("<settings><ls.cut>\xEE");
    OpenLog(nullptr);
    // Even the complete element before the break is not set, so a bad file sets nothing at all.
    EXPECT_STREQ(GetSetting("ls.broken", "unset").CStr(), "unset");
    EXPECT_STREQ(GetSetting("ls.cut", "unset").CStr(), "unset");
    const std::string log = logFolder.Read("logfile.txt");
    EXPECT_NE(log.find("Cannot read ::assets/settings.xml: Error reading Element value."),
              std::string::npos)
        << log;
}

TEST(LoadSettings, MissingFileSaysNothing) {
    testsupport::TempFolder logFolder, empty;
    OpenLog(logFolder.Path().c_str());
    const std::string before = platform::GetCurrentFolder();
    platform::SetCurrentFolder(empty.Path());
    LoadSettings();
    platform::SetCurrentFolder(before);
    OpenLog(nullptr);
    // A missing file leaves the log empty.
    EXPECT_EQ(logFolder.Read("logfile.txt"), "");
}
