// Copies of one program started from the same place: the first runs, later
// ones knock and leave, unless "--multiple" is given.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/childprocess.h"
#include "tests/support/tempfolder.h"

using testsupport::ChildProcess;

namespace {

// Starts copies of QX_INSTANCE_PROBE as child processes. Every copy in one test shares that test's
// runtime and data folders, and no other test sees them.
class SingleInstanceTest : public testing::Test {
protected:
    std::vector<std::string> Environment() const {
        return {"XDG_RUNTIME_DIR=" + runtime.Path(), "XDG_DATA_HOME=" + data.Path()};
    }
    std::unique_ptr<ChildProcess> Start(const std::string& logFolder,
                                        std::vector<std::string> switches = {}) {
        // The log folder always goes first, ahead of any switches.
        switches.insert(switches.begin(), logFolder);
        return std::make_unique<ChildProcess>(QX_INSTANCE_PROBE, switches, Environment());
    }
    bool LogContains(const std::string& folder, const std::string& text) {
        // Polls the log up to 500 times at 10 ms, which is 5 s, because the first copy writes its
        // line at its own pace.
        for (int i = 0; i < 500; ++i) {
            if (logs.Read(folder + "/logfile.txt").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    testsupport::TempFolder runtime, data, logs;
};

} // namespace

TEST_F(SingleInstanceTest, SecondCopyKnocksAndLeaves) {
    auto first = Start(logs / "first");
    // The "running" line shows that the copy got past the instance check.
    ASSERT_EQ(first->ReadLine(5000), "running");
    auto second = Start(logs / "second");
    // An empty line within 5 s means the second copy never printed "running". It still exits with
    // 0.
    EXPECT_EQ(second->ReadLine(5000), ""); // never runs
    EXPECT_EQ(second->Wait(5000), 0);
    EXPECT_TRUE(LogContains("first", "Another copy was started"));
}

TEST_F(SingleInstanceTest, MultipleLetsBothRun) {
    auto first = Start(logs / "first");
    ASSERT_EQ(first->ReadLine(5000), "running");
    auto second = Start(logs / "second", {"--multiple"});
    EXPECT_EQ(second->ReadLine(5000), "running");
}

TEST_F(SingleInstanceTest, KilledHolderDoesNotBlockTheNextStart) {
    auto first = Start(logs / "first");
    ASSERT_EQ(first->ReadLine(5000), "running");
    // The holder is killed without a clean exit. The next start must still run, so a dead holder's
    // claim does not last.
    first->Kill();
    first->Wait(5000);
    auto next = Start(logs / "next");
    EXPECT_EQ(next->ReadLine(5000), "running");
}
