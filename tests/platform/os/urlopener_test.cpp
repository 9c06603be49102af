#include "platform/os/urlopener.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

#include "platform/os/childreaper.h"

namespace {

size_t ThreadCount() {
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// Waits for the openers to end; false when they are still there after ten seconds.
bool AllReaped() {
    for (int i = 0; i < 1000 && platform::PendingChildren() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return platform::PendingChildren() == 0;
}

} // namespace

// Openers end on their own; one reaper thread collects all of them, so none is
// left as a zombie and links opened add no thread each.
TEST(StartOpener, OneReaperCollectsEveryOpener) {
    const size_t threadsBefore = ThreadCount();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(platform::StartOpener("true", "https://example.com/"));
    EXPECT_LE(ThreadCount(), threadsBefore + 1);
    ASSERT_TRUE(AllReaped());
    // No child of ours is left, running or ended.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(StartOpener, MissingProgramIsRefused) {
    EXPECT_FALSE(platform::StartOpener("no-such-opener-program", "https://example.com/"));
    EXPECT_EQ(platform::PendingChildren(), 0u);
}
