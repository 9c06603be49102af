// Keyed value tracks and pulses, stepped by hand in steps that add up exactly.

#include "game/presentation/valuetrack.h"

#include <gtest/gtest.h>

#include "game/presentation/flashvalue.h"

namespace {

// A quarter second is exact in binary floating point, so the running sums never round.
constexpr float kStep = 0.25f;

// Steps the object until `until` seconds; the number of steps taken.
template <typename T> int StepUntil(T& object, float& now, float until) {
    // The caller's now is advanced with each step, so consecutive calls carry on where the last
    // one stopped.
    int steps = 0;
    for (; now < until; now += kStep, ++steps)
        object.Update(kStep);
    return steps;
}

// With a single key there is no segment to run. Update returns true, but finished stays false.
TEST(ValueTrackTest, OneKeyNeverRuns) {
    ValueTrack track;
    track.AddKey(0.0f, 7.0f);
    track.Start(1);
    EXPECT_FALSE(track.tween.running);
    EXPECT_TRUE(track.Update(kStep));
    EXPECT_FALSE(track.finished);
}

// The segments are linear: at 2 s the value is 10 + 10 × (1 / 2) = 15, and at 2.75 s it is 10 + 10
// × (1.75 / 2) = 18.75.
TEST(ValueTrackTest, TwoLoopsReachEachKeyJumpBackAndFinishAtSixSeconds) {
    ValueTrack track;
    track.AddKey(0.0f, 0.0f);
    track.AddKey(1.0f, 10.0f);
    track.AddKey(3.0f, 20.0f);
    track.Start(2);
    const struct {
        float at;
        float value;
        bool finished;
    } cases[] = {
        {0.5f, 5.0f, false},
        {1.0f, 10.0f, false},
        {2.0f, 15.0f, false},
        {2.75f, 18.75f, false},
        // 20 reached, then the second loop starts from the first key.
        {3.0f, 0.0f, false},
        {4.0f, 10.0f, false},
        {5.75f, 18.75f, false},
        {6.0f, 20.0f, true},
    };
    float now = 0.0f;
    // The loop steps to one step before each time. The next update's return value is then checked,
    // and the value reached on that step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        StepUntil(track, now, c.at - kStep);
        EXPECT_FALSE(track.finished);
        EXPECT_EQ(track.Update(kStep), c.finished);
        now += kStep;
        EXPECT_FLOAT_EQ(track.tween.value, c.value);
    }
    EXPECT_TRUE(track.Update(kStep)) << "stays finished";
    EXPECT_FLOAT_EQ(track.tween.value, 20.0f);
}

// Loop counts 0 and 1 both finish after one pass.
TEST(ValueTrackTest, LoopCountsZeroAndOnePlayOnceMinusOneForever) {
    const struct {
        int loops;
        bool finishedAfterOnePass;
    } cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        ValueTrack track;
        track.AddKey(0.0f, 1.0f);
        track.AddKey(1.0f, 3.0f);
        track.Start(c.loops);
        float now = 0.0f;
        StepUntil(track, now, 1.0f);
        EXPECT_EQ(track.finished, c.finishedAfterOnePass);
    }
    ValueTrack endless;
    endless.AddKey(0.0f, 1.0f);
    endless.AddKey(1.0f, 3.0f);
    endless.Start(-1);
    float now = 0.0f;
    // After 100.5 s of endless looping, each pass of 1 s leaves 0.5 s into the next: 1 + 0.5 × 2 =
    // 2.
    StepUntil(endless, now, 100.5f);
    EXPECT_FALSE(endless.finished);
    EXPECT_FLOAT_EQ(endless.tween.value, 2.0f);
}

// Equal values at neighbouring keys keep the track in segment 0 at 5. Update returns true every
// step, yet finished never becomes true.
TEST(ValueTrackTest, EqualNeighbourKeysStallTheTrack) {
    ValueTrack track;
    track.AddKey(0.0f, 5.0f);
    track.AddKey(1.0f, 5.0f);
    track.AddKey(2.0f, 9.0f);
    track.Start(1);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(track.Update(kStep));
    EXPECT_FLOAT_EQ(track.tween.value, 5.0f);
    EXPECT_FALSE(track.finished);
    EXPECT_EQ(track.segment, 0);
}

// One step reaches 4 × 0.25 = 1. Clear empties the keys, marks the track finished and leaves the
// value at 1.
TEST(ValueTrackTest, ClearStopsWhereTheValueStands) {
    ValueTrack track;
    track.AddKey(0.0f, 0.0f);
    track.AddKey(1.0f, 4.0f);
    track.Start(1);
    track.Update(kStep);
    track.Clear();
    EXPECT_TRUE(track.values.empty());
    EXPECT_TRUE(track.keyTimes.empty());
    EXPECT_TRUE(track.finished);
    EXPECT_TRUE(track.Update(kStep));
    EXPECT_FLOAT_EQ(track.tween.value, 1.0f);
}

TEST(FlashValueTest, UnstartedIsFinished) {
    FlashValue pulse;
    EXPECT_EQ(pulse.phase, FlashValue::kNotStarted);
    EXPECT_TRUE(pulse.Update(kStep));
}

// The half pulse reaches the second value, 1.5, after one second. It finishes on the update at two
// seconds, back on the third value and in segment 2.
TEST(FlashValueTest, HalfPulseFinishesAfterTwoSegmentsOnC) {
    FlashValue pulse;
    pulse.Start(0.1f, 1.5f, 0.1f, 1.0f);
    pulse.half = true;
    float now = 0.0f;
    StepUntil(pulse, now, 1.0f);
    EXPECT_FLOAT_EQ(pulse.tween.value, 1.5f);
    StepUntil(pulse, now, 1.75f);
    EXPECT_FALSE(pulse.finished);
    EXPECT_TRUE(pulse.Update(kStep));
    EXPECT_FLOAT_EQ(pulse.tween.value, 0.1f);
    EXPECT_EQ(pulse.segment, 2);
}

// The loop counts phase changes from running to pausing and back; the first segment is counted
// from the start.
TEST(FlashValueTest, TwoCyclesWithPausesTakeEightSegmentsAndSevenPauses) {
    FlashValue pulse;
    pulse.cycleLimit = 2;
    pulse.pause = 0.5f;
    pulse.Start(0.0f, 1.0f, 2.0f, 1.0f);
    int pauses = 0, segments = 1;
    int32_t previousPhase = pulse.phase;
    float now = 0.0f;
    while (!pulse.Update(kStep)) {
        now += kStep;
        if (pulse.phase == FlashValue::kPausing && previousPhase == FlashValue::kRunning) ++pauses;
        if (pulse.phase == FlashValue::kRunning && previousPhase == FlashValue::kPausing)
            ++segments;
        previousPhase = pulse.phase;
        ASSERT_LT(now, 20.0f);
    }
    // The update that returned true also took a step.
    now += kStep;
    EXPECT_EQ(pauses, 7);
    EXPECT_EQ(segments, 8);
    // Eight one-second segments and seven half-second pauses give 11.5 s.
    EXPECT_FLOAT_EQ(now, 8 * 1.0f + 7 * 0.5f);
    EXPECT_FLOAT_EQ(pulse.tween.value, 0.0f) << "back on A";
    EXPECT_EQ(pulse.cycleCount, 2);
}

// A limit of 0 never finishes. 400 steps of 0.25 s make 100 s, and at four half-second segments
// per cycle that is 50 cycles.
TEST(FlashValueTest, LimitZeroNeverFinishes) {
    FlashValue pulse;
    pulse.cycleLimit = 0;
    pulse.Start(0.0f, 1.0f, 2.0f, 0.5f);
    for (int i = 0; i < 400; ++i)
        ASSERT_FALSE(pulse.Update(kStep)) << i;
    EXPECT_EQ(pulse.cycleCount, 50);
}

} // namespace
