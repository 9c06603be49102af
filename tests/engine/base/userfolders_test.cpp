/*
 * Checks the user folder lookups against a temporary home: the per-application data folder built
 * from the publisher setting, XDG_DATA_HOME and the common flag, the desktop folder, and path
 * normalisation in GetFullPath. The fixture repoints HOME and XDG_DATA_HOME and clears
 * XDG_DESKTOP_DIR before each test. The folder lookups return 0 on success, the needed buffer size
 * when the buffer is too small, and -1 on null arguments or no base folder.
 */
#include "engine/base/userfolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/base/settingsmap.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {
// Points HOME and the XDG variables into a temporary folder for one test.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HOME", home.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        unsetenv("XDG_DESKTOP_DIR");
    }

    // Expects a 0 return, so every call made through it also checks for success.
    std::string AppData(bool common, const char* subfolder) {
        char buffer[260] = "";
        EXPECT_EQ(GetAppDataFolder(common, subfolder, buffer, sizeof buffer), 0);
        return buffer;
    }

    testsupport::TempFolder home;
};
} // namespace

TEST_F(UserFoldersTest, PublisherFolderFollowsTheSetting) {
    // In this order: the setting cannot be taken away once it exists.
    struct Case {
        const char* publisher; // null: no setting
        const char* expected;
    };
    // With no setting a default publisher folder is used; an empty publisher drops that level and
    // puts the subfolder directly under the data folder.
    const Case cases[] = {{nullptr, "/data/Quillon/Game/"},
                          {"Acme Games", "/data/Acme Games/Game/"},
                          {"", "/data/Game/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.publisher ? c.publisher : "(none)");
        if (c.publisher) SetSetting("publisher", c.publisher);
        const std::string folder = AppData(false, "Game");
        EXPECT_EQ(folder, home.Path() + c.expected);
        // The lookup creates the folder as well as naming it.
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST_F(UserFoldersTest, DataFolderSources) {
    struct Case {
        const char* xdgDataHome; // null: unset
        bool common;
        const char* expectedBelowHome;
    };
    // Relative, unset and empty values all fall back to ~/.local/share; an absolute value is used
    // with or without a trailing slash, and the common flag adds a common level.
    const Case cases[] = {
        {"data", false, "/.local/share/"}, // relative values do not count
        {nullptr, false, "/.local/share/"}, {"", false, "/.local/share/"},
        {"<home>/xdg/", false, "/xdg/"},    {"<home>/xdg", true, "/xdg/common/"},
    };
    SetSetting("publisher", "P");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        std::string value = c.xdgDataHome ? c.xdgDataHome : "";
        // Replaces a leading six-character <home> marker with the temporary folder, so the cases
        // can hold absolute paths.
        if (value.rfind("<home>", 0) == 0) value = home.Path() + value.substr(6);
        if (c.xdgDataHome)
            setenv("XDG_DATA_HOME", value.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        const std::string expected = home.Path() + c.expectedBelowHome + "P/G/";
        EXPECT_EQ(AppData(c.common, "G"), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

TEST_F(UserFoldersTest, BufferSizesAndFailures) {
    SetSetting("publisher", "P");
    const std::string special = home.Path() + "/data/";
    const std::string full = special + "P/Game/";
    // One more than the path length, for the terminator.
    const int32_t needed = static_cast<int32_t>(full.size()) + 1;
    char buffer[260];

    EXPECT_EQ(GetAppDataFolder(false, "Game", buffer, needed), 0);
    EXPECT_EQ(buffer, full);
    // Removing the publisher folder lets the check below see that a failing call creates nothing.
    std::filesystem::remove_all(special + "P");
    // One byte short: the call returns the size it needs and leaves only the data folder in the
    // buffer.
    EXPECT_EQ(GetAppDataFolder(false, "Game", buffer, needed - 1), needed);
    EXPECT_EQ(buffer, special);                           // only the data folder
    EXPECT_FALSE(std::filesystem::exists(special + "P")); // nothing made on failure

    EXPECT_EQ(GetAppDataFolder(false, nullptr, buffer, sizeof buffer), -1);
    EXPECT_EQ(GetAppDataFolder(false, "Game", nullptr, 260), -1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With neither HOME nor XDG_DATA_HOME set, there is no base folder to build on.
    EXPECT_EQ(GetAppDataFolder(false, "Game", buffer, sizeof buffer), -1);
}

TEST_F(UserFoldersTest, Desktop) {
    char buffer[260];
    EXPECT_EQ(GetDesktopFolder(buffer, sizeof buffer), -1); // no ~/Desktop yet
    std::filesystem::create_directory(home / "Desktop");
    EXPECT_EQ(GetDesktopFolder(buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer, home / "Desktop/");

    const std::string own = home / "My Desk";
    std::filesystem::create_directory(own);
    // XDG_DESKTOP_DIR, when set, takes the place of ~/Desktop.
    setenv("XDG_DESKTOP_DIR", own.c_str(), 1);
    EXPECT_EQ(GetDesktopFolder(buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer, own + "/");
    // The folder name plus its trailing slash and the terminator, hence + 2.
    const int32_t needed = static_cast<int32_t>(own.size()) + 2;
    EXPECT_EQ(GetDesktopFolder(buffer, needed - 1), needed);
    EXPECT_EQ(GetDesktopFolder(nullptr, 260), -1);
}

TEST(FullPath, AbsoluteAndNormalisedWithoutTheFileExisting) {
    testsupport::TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    // Expected paths are built from the working directory as the system reports it after the
    // change.
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* path;
        std::string expected;
    };
    // Dot segments and doubled slashes collapse, a trailing slash is kept, .. never climbs above
    // the root, and an empty path stays empty.
    const Case cases[] = {
        {"not/yet/there.txt", here + "/not/yet/there.txt"},
        {"./a/../b", here + "/b"},
        {"/x/./y/../z", "/x/z"},
        {"/x//y", "/x/y"},
        {"/x/y/", "/x/y/"},
        {"/x/y/..", "/x"},
        {"/x/y/../", "/x/"},
        {"/..", "/"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFullPath(c.path).CStr(), c.expected);
        EXPECT_EQ(GetFullPath(KString(c.path)).CStr(), c.expected);
    }
    // The wide variant hands its result back as UTF-8.
    EXPECT_STREQ(GetFullPathWide(u"/x/./\u00e9t\u00e9").CStr(), "/x/\xC3\xA9t\xC3\xA9");
    EXPECT_STREQ(GetFullPath(static_cast<const char*>(nullptr)).CStr(), "");
    // Restores the working directory so later tests start where they expect.
    std::filesystem::current_path(previous);
}
