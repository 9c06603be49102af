// The game end to end, played by scripts on the offscreen driver.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/pngcodec.h"
#include "tests/support/childprocess.h"
#include "tests/support/tempfolder.h"

namespace {

class ScriptedRun : public testing::Test {
protected:
    // Plays the script; the exit code.
    int Play(const std::string& script, const std::string& audioDrivers = "null") {
        folder.Write("script.txt", script);
        testsupport::ChildProcess game(QX_SCRIPTED_RUN, {folder / "script.txt"},
                                       {"XDG_DATA_HOME=" + (folder / "data"),
                                        "XDG_RUNTIME_DIR=" + folder.Path(),
                                        "ALSOFT_DRIVERS=" + audioDrivers});
        while (!game.ReadLine(20000).empty()) {
        }
        return game.Wait(30000);
    }
    std::string Log() { return folder.Read("data/Halvard Games/Orvane/logfile.txt"); }

    testsupport::TempFolder folder;
};

} // namespace

TEST_F(ScriptedRun, StepsPlayThroughThePlatformAndQuitEndsWithZero) {
    const std::string shot = folder / "shot.png";
    EXPECT_EQ(Play("seed 7\nwait 0.2\nwait screen 5\nmove 100 100\nclick 512 384\nrclick 10 "
                   "10\nkey escape\ntype hello\nwait 0.1\nshot " +
                   shot + "\nquit\n"),
              0);
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    bool alpha = false;
    ASSERT_TRUE(
        KS50::LoadPngPixels(KS50::KString(("::" + shot).c_str()), pixels, width, height, alpha));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    KS50::ReleasePngPixels(pixels);
    const std::string log = Log();
    EXPECT_NE(log.find("Orvane, version"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

TEST_F(ScriptedRun, AWaitThatTimesOutEndsWithThree) {
    EXPECT_EQ(Play("wait screen 99\nquit\n"), 3);
    EXPECT_NE(Log().find("Scripted run: timed out waiting for screen 99"), std::string::npos)
        << Log();
}

TEST_F(ScriptedRun, WithoutASoundDeviceTheGamePlaysSilentlyAndQuitsWithZero) {
    EXPECT_EQ(Play("wait 0.2\nwait screen 5\nclick 512 384\nwait 0.3\nquit\n", "nonexistent"), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("Sound: no sound device"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}
