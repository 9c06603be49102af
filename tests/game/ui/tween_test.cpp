/*
 * Checks TTween, a value moved from start to end over a duration. Start sets the end points and,
 * when its last argument is true, starts the run. Each Advance adds the step to elapsed, clamps it
 * at the duration, recomputes value and returns true once finished. A paused tween ignores
 * Advance, and Set jumps to a value and stops.
 */
#include "game/ui/tween.h"

#include <gtest/gtest.h>

TEST(TweenTest, ConstructedFinishedAndIdle) {
    TTween tween;
    EXPECT_TRUE(tween.finished);
    EXPECT_FALSE(tween.running);
    EXPECT_FALSE(tween.paused);
    EXPECT_TRUE(tween.finishWhenEqual);
    EXPECT_TRUE(tween.Advance(1.0f));
    EXPECT_EQ(tween.value, 0.0f);
}

TEST(TweenTest, EqualEndPointsFinishAtOnce) {
    TTween tween;
    tween.Start(1.0f, 1.0f, 2.0f, true);
    EXPECT_TRUE(tween.finished);
    EXPECT_FALSE(tween.running);
    // Already finished, so Advance returns true at once and leaves elapsed at 0.
    EXPECT_TRUE(tween.Advance(0.5f));
    EXPECT_EQ(tween.value, 1.0f);
    EXPECT_EQ(tween.elapsed, 0.0f);

    // With finishWhenEqual off, equal end points still start a run.
    tween.finishWhenEqual = false;
    tween.Start(1.0f, 1.0f, 2.0f, true);
    EXPECT_FALSE(tween.finished);
    EXPECT_TRUE(tween.running);
}

TEST(TweenTest, ZeroDurationReachesTheEndOnTheFirstAdvance) {
    TTween tween;
    tween.Start(0.0f, 1.0f, 0.0f, true);
    EXPECT_FALSE(tween.finished);
    EXPECT_TRUE(tween.Advance(0.0f));
    EXPECT_EQ(tween.value, 1.0f);
    EXPECT_FALSE(tween.running);
}

// -0.5 s is stored as 0.5, so a 0.25 s step lands halfway from 1 to 0.
TEST(TweenTest, NegativeTimeCountsAsItsAbsoluteValue) {
    TTween tween;
    tween.Start(1.0f, 0.0f, -0.5f, true);
    EXPECT_EQ(tween.duration, 0.5f);
    EXPECT_FALSE(tween.Advance(0.25f));
    EXPECT_FLOAT_EQ(tween.value, 0.5f);
}

// A 5 s step on a 1 s tween clamps elapsed to 1 and lands exactly on 20.
TEST(TweenTest, ALargeStepStopsExactlyAtTheEnd) {
    TTween tween;
    tween.StartInt(10, 20, 1.0f, true);
    EXPECT_TRUE(tween.Advance(5.0f));
    EXPECT_EQ(tween.elapsed, 1.0f);
    EXPECT_EQ(tween.value, 20.0f);
    EXPECT_FALSE(tween.running);
}

// Going from 0 to 4 over 4 s moves 1 per second. While paused the second step is ignored, and
// after resuming the next step reaches 2.
TEST(TweenTest, PausedTweenStandsStill) {
    TTween tween;
    tween.Start(0.0f, 4.0f, 4.0f, true);
    tween.Advance(1.0f);
    tween.paused = true;
    EXPECT_FALSE(tween.Advance(1.0f));
    EXPECT_EQ(tween.elapsed, 1.0f);
    EXPECT_EQ(tween.value, 1.0f);
    tween.paused = false;
    EXPECT_FALSE(tween.Advance(1.0f));
    EXPECT_EQ(tween.value, 2.0f);
}

TEST(TweenTest, SetStopsARunningTweenAndKeepsTheDuration) {
    TTween tween;
    tween.Start(0.0f, 1.0f, 2.0f, true);
    tween.Advance(0.5f);
    tween.Set(3.0f);
    EXPECT_EQ(tween.value, 3.0f);
    EXPECT_EQ(tween.start, 3.0f);
    EXPECT_EQ(tween.end, 3.0f);
    EXPECT_EQ(tween.elapsed, 0.0f);
    EXPECT_EQ(tween.duration, 2.0f);
    EXPECT_TRUE(tween.finished);
    EXPECT_FALSE(tween.running);
    // After Set, Start runs from 3 to 5 and reaches 4 halfway.
    tween.Start(3.0f, 5.0f, 1.0f, true);
    EXPECT_TRUE(tween.running);
    EXPECT_FALSE(tween.Advance(0.5f));
    EXPECT_EQ(tween.value, 4.0f);
}

// Without the run flag the tween stays finished, so Advance returns true and value stays 0 while
// end already holds 1.
TEST(TweenTest, StartWithoutRunOnlyPreparesTheValues) {
    TTween tween;
    tween.Start(0.0f, 1.0f, 1.0f, false);
    EXPECT_TRUE(tween.finished);
    EXPECT_TRUE(tween.Advance(0.5f));
    EXPECT_EQ(tween.value, 0.0f);
    EXPECT_EQ(tween.end, 1.0f);
}
