/*
 * Checks that TQxSemaphore starts at zero, counts each Release toward one Acquire, and blocks an
 * Acquire when nothing is left until another Release arrives.
 */
#include "engine/base/qxsemaphore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace KS50;
using namespace std::chrono_literals;

TEST(QxSemaphore, CountsReleasesAndBlocksWhenEmpty) {
    TQxSemaphore semaphore;
    for (int i = 0; i < 3; ++i)
        semaphore.Release();
    auto three = std::async(std::launch::async, [&] {
        for (int i = 0; i < 3; ++i)
            semaphore.Acquire();
    });
    // The 10-second bound keeps a broken semaphore from hanging the test forever.
    ASSERT_EQ(three.wait_for(10s), std::future_status::ready);

    auto fourth = std::async(std::launch::async, [&] { semaphore.Acquire(); });
    // Still waiting after 50 ms is taken as blocked, because all three releases are used up.
    EXPECT_EQ(fourth.wait_for(50ms), std::future_status::timeout);
    semaphore.Release();
    EXPECT_EQ(fourth.wait_for(10s), std::future_status::ready);
}
