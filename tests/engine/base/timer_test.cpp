/*
 * Drives the engine timer from a fake clock: a hold freezes the reading, a release resumes
 * counting from the frozen value, and starting again resets the count.
 */
#include "engine/base/timer.h"

#include <gtest/gtest.h>

#include "platform/os/timer.h"

using namespace KS50;

TEST(Timer, AHoldStopsTheCountAndItsReleaseGoesOnFromThereNotBack) {
    platform::FakeTimer timer(0xFFFFF000u); // the underlying clock wraps during the hold
    StartTimer();
    timer.Advance(1000);
    HoldTimer();
    timer.Advance(3000);
    EXPECT_EQ(GetTimer(), 1000u);
    HoldTimer(); // a second hold keeps the first one's reading
    timer.Advance(2000);
    EXPECT_EQ(GetTimer(), 1000u);
    // Release reports the whole held span, 3000 + 2000 = 5000, and ends both holds at once, so the
    // next release returns 0.
    EXPECT_EQ(ReleaseTimer(), 5000u);
    EXPECT_EQ(GetTimer(), 1000u);
    EXPECT_EQ(ReleaseTimer(), 0u);
    timer.Advance(250);
    EXPECT_EQ(GetTimer(), 1250u);
}

TEST(Timer, StartingAgainEndsAHold) {
    platform::FakeTimer timer(500);
    StartTimer();
    HoldTimer();
    timer.Advance(700);
    // Restarting zeroes the count and drops the hold, so only the later 100 ticks count.
    StartTimer();
    timer.Advance(100);
    EXPECT_EQ(GetTimer(), 100u);
    EXPECT_EQ(ReleaseTimer(), 0u);
}
