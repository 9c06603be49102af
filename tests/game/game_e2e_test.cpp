// The game started end to end with the demo content, in a child process with
// a real window on the offscreen driver.

#include <gtest/gtest.h>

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
