#include "platform/os/timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Taken before any test runs, once the program has started.
const Clock::time_point g_loaded = Clock::now();

// The process began before this program's objects were made, and little
// before: the age covers the time since then, to the kernel's 10 ms tick,
// and not seconds more. The kernel's record of the start cannot be set by
// a test, so the test waits, if it must, until the process is old enough
// that an age of nothing, or the failure's -1, falls below that bound.
TEST(ProcessAgeTest, CountsFromTheProcessStart) {
    constexpr int64_t kTick = 10, kOldEnough = 3 * kTick, kStartingAtMost = 5000;
    std::this_thread::sleep_until(g_loaded + milliseconds(kOldEnough));
    const int64_t sinceLoaded =
        std::chrono::duration_cast<milliseconds>(Clock::now() - g_loaded).count();
    const int64_t age = platform::GetProcessAgeMilliseconds();
    EXPECT_GE(age + kTick, sinceLoaded);
    EXPECT_LE(age, sinceLoaded + kStartingAtMost);
    EXPECT_GE(platform::GetProcessAgeMilliseconds(), age);
}

} // namespace
