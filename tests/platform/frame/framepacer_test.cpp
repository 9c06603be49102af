#include <gtest/gtest.h>

#include <chrono>

#include "platform/frame/framepacer.h"

namespace {

using platform::FramePacer;
using namespace std::chrono_literals;

TEST(FramePacerTest, PeriodFollowsTheRefreshRateOrSixtyHertz) {
    struct Case {
        int32_t refreshRate;
        FramePacer::Clock::duration period;
    } cases[] = {{60, 16666666ns}, {0, 16666666ns}, {-1, 16666666ns}, {75, 13333333ns}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshRate);
        FramePacer pacer;
        pacer.Start(c.refreshRate);
        EXPECT_TRUE(pacer.IsOn());
        EXPECT_EQ(pacer.GetPeriod(), c.period);
    }
}

TEST(FramePacerTest, FramesWaitForTheNextTickAndALateFrameRestartsTheTicks) {
    FramePacer pacer;
    pacer.Start(100); // ticks 10 ms apart
    const FramePacer::Clock::time_point start{};
    struct Step {
        FramePacer::Clock::duration presentedAt, wait;
    } steps[] = {
        {0ms, 10ms},  // the first frame sets the first tick
        {13ms, 7ms},  // drawing took 3 ms: the wait makes up the rest
        {20ms, 10ms}, // on time
        {35ms, 5ms},  // late, but by less than a period: the ticks hold
        {75ms, 10ms}, // late by more than a period: ticks start again from here
        {90ms, 5ms},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(
            std::chrono::duration_cast<std::chrono::milliseconds>(step.presentedAt).count());
        EXPECT_EQ(pacer.WaitAfterFrame(start + step.presentedAt, false), step.wait);
    }
}

TEST(FramePacerTest, AStillPictureSlowsTheTicksAndANewOneBringsTheRateBack) {
    FramePacer pacer;
    pacer.Start(100);
    FramePacer::Clock::time_point now{};
    // Thirty unchanged frames (after the first, which is new) keep the display's rate.
    EXPECT_EQ(pacer.WaitAfterFrame(now, false), 10ms);
    for (int frame = 1; frame < 30; ++frame) {
        now += 10ms;
        EXPECT_EQ(pacer.WaitAfterFrame(now, true), 10ms);
        EXPECT_FALSE(pacer.IsStill());
    }
    // Then the ticks fall to 25 Hz, started again from the frame that went still.
    now += 10ms;
    EXPECT_EQ(pacer.WaitAfterFrame(now, true), 40ms);
    EXPECT_TRUE(pacer.IsStill());
    now += 40ms;
    EXPECT_EQ(pacer.WaitAfterFrame(now, true), 40ms);
    // Input woke the wait early and the next frame drew something new: the
    // ticks go back to the display's rate from that frame, with no slow wait.
    now += 20ms;
    EXPECT_EQ(pacer.WaitAfterFrame(now, false), 10ms);
    EXPECT_FALSE(pacer.IsStill());
    // One unchanged frame is not yet still.
    now += 10ms;
    EXPECT_EQ(pacer.WaitAfterFrame(now, true), 10ms);
    EXPECT_FALSE(pacer.IsStill());
}

TEST(FramePacerTest, StoppedPacerNeverWaits) {
    FramePacer pacer;
    EXPECT_EQ(pacer.WaitAfterFrame(FramePacer::Clock::time_point{}, true), 0ns);
    pacer.Start(60);
    pacer.Stop();
    EXPECT_FALSE(pacer.IsOn());
    EXPECT_EQ(pacer.WaitAfterFrame(FramePacer::Clock::time_point{} + 1s, true), 0ns);
    EXPECT_FALSE(pacer.IsStill());
}

} // namespace
