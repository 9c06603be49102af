// The game started end to end with the demo content, in a child process with
// a real window on the offscreen driver.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/childprocess.h"
#include "tests/support/tempfolder.h"

namespace {

// Every line the probe prints until it ends.
std::vector<std::string> RunProbe(const testsupport::TempFolder& data) {
    testsupport::ChildProcess probe(
        QX_GAME_PROBE, {}, {"XDG_DATA_HOME=" + data.Path(), "XDG_RUNTIME_DIR=" + data.Path()});
    std::vector<std::string> lines;
    for (std::string line; !(line = probe.ReadLine(20000)).empty();)
        lines.push_back(line);
    lines.push_back("code " + std::to_string(probe.Wait(20000)));
    return lines;
}

} // namespace

// A new player database asks for full screen, which the offscreen driver gives.
TEST(GameEndToEnd, TheWindowIsTitledWithTheDemosGameNameAndFullScreen) {
    const testsupport::TempFolder data;
    const std::vector<std::string> lines = RunProbe(data);
    EXPECT_EQ(lines, (std::vector<std::string>{"title Orvane Mahjong", "fullscreen 1", "exit 0",
                                               "code 0"}));
}

// The player's folders and files are theirs alone: folders 0700, files 0600.
TEST(GameEndToEnd, AFreshDataFolderIsPrivateToThePlayer) {
    const testsupport::TempFolder data;
    RunProbe(data);
    namespace fs = std::filesystem;
    const fs::path gameFolder = fs::path(data.Path()) / "Halvard Games/Orvane";
    ASSERT_TRUE(fs::exists(gameFolder / "prefsdb.dat"));
    ASSERT_TRUE(fs::exists(gameFolder / "logfile.txt"));
    int entries = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data.Path())) {
        SCOPED_TRACE(entry.path().string());
        struct stat info {};
        ASSERT_EQ(lstat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, S_ISDIR(info.st_mode) ? 0700u : 0600u);
        ++entries;
    }
    EXPECT_GE(entries, 4);
}
