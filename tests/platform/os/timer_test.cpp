#include "platform/os/timer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Taken before any test runs, once the program has started.
const Clock::time_point g_loaded = Clock::now();

// The process began before this program's objects were made, and little
// before: the age covers the time since then, to the kernel's 10 ms tick,
// and not seconds more.
TEST(ProcessAgeTest, CountsFromTheProcessStart) {
    const auto sinceLoaded =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_loaded).count();
    const int64_t age = platform::GetProcessAgeMilliseconds();
    constexpr int64_t kTick = 10, kStartingAtMost = 5000;
    EXPECT_GE(age + kTick, sinceLoaded);
    EXPECT_LE(age, sinceLoaded + kStartingAtMost);
    EXPECT_GE(platform::GetProcessAgeMilliseconds(), age);
}

} // namespace
