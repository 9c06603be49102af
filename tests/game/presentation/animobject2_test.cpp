/*
 * Checks AnimObject2 as a frame sequencer. Reset starts it, and each StepFrame advances
 * currentFrame, an index into frames, according to the per-frame delays. The loop, stayOnLast and
 * tickLimit settings decide what happens at the end. A constructed object stays stopped until
 * Reset, and the position setter and the three loaders are checked against the defaults.
 */
#include "game/presentation/animobject2.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/support/inifile.h"

namespace {

// The current frame index after each of `steps` steps from Reset.
std::vector<int32_t> FramesRead(AnimObject2& anim, int32_t steps) {
    // Reset comes first because a constructed animation ignores StepFrame, as the first test
    // shows.
    anim.Reset();
    std::vector<int32_t> read;
    for (int32_t n = 0; n < steps; ++n) {
        anim.StepFrame();
        read.push_back(anim.currentFrame);
    }
    return read;
}

} // namespace

TEST(AnimObject2Test, ConstructedStoppedAndFinishedAndStepsChangeNothing) {
    AnimObject2 anim;
    EXPECT_TRUE(anim.IsFinished());
    EXPECT_TRUE(anim.IsStopped());
    EXPECT_FALSE(anim.IsRunning());
    EXPECT_TRUE(anim.loop);
    EXPECT_FALSE(anim.stayOnLast);
    anim.frames = {1, 2};
    anim.frameDelays = {1, 1};
    // Without Reset this step changes nothing, even though frames and delays are set.
    anim.StepFrame();
    EXPECT_EQ(anim.currentFrame, 0);
    EXPECT_EQ(anim.totalTicks, 0);

    AnimObject2 empty;
    empty.Reset();
    // Reset makes even an empty animation running, yet a step over no frames moves no counter.
    EXPECT_TRUE(empty.IsRunning());
    empty.StepFrame();
    EXPECT_EQ(empty.currentFrame, 0);
    EXPECT_EQ(empty.totalTicks, 0);
    EXPECT_EQ(empty.frameTicks, 0);
}

TEST(AnimObject2Test, LastFrameRules) {
    // Reset counts as the first tick of index 0. So in the loop case, with delay 2, index 0 is
    // read once and the pattern is 0,1,1,0,0,1. With one delay for three frames, index 0 gets its
    // 3 and the missing delays count as 1, giving 0,0,1,2,0.
    const struct {
        const char* name;
        bool loop, stayOnLast;
        std::vector<int32_t> frames, delays;
        int32_t steps;
        std::vector<int32_t> read;
        bool finished, held;
    } cases[] = {
        {"loop", true, false, {4, 5}, {2, 2}, 6, {0, 1, 1, 0, 0, 1}, false, false},
        {"stay", true, true, {4, 5, 6}, {1, 1, 1}, 5, {1, 2, 2, 2, 2}, false, true},
        {"finish", false, false, {4, 5}, {1, 1}, 4, {1, 1, 1, 1}, true, false},
        {"missing delays", true, false, {4, 5, 6}, {3}, 5, {0, 0, 1, 2, 0}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimObject2 anim;
        anim.loop = c.loop;
        anim.stayOnLast = c.stayOnLast;
        anim.frames = c.frames;
        anim.frameDelays = c.delays;
        EXPECT_EQ(FramesRead(anim, c.steps), c.read);
        EXPECT_EQ(anim.IsFinished(), c.finished);
        // With stayOnLast the last index is held without finishing; with loop off the animation
        // finishes on the last index instead.
        EXPECT_EQ(anim.heldOnLast, c.held);
    }
}

TEST(AnimObject2Test, TickLimitStartFrameAndFinish) {
    AnimObject2 anim;
    anim.frames = {7, 8, 9};
    anim.frameDelays = {10, 10, 10};
    anim.startFrame = 2;
    anim.tickLimit = 3.0f;
    anim.Reset();
    // startFrame sets the index Reset begins at.
    EXPECT_EQ(anim.currentFrame, 2);
    anim.StepFrame();
    anim.StepFrame();
    EXPECT_TRUE(anim.IsRunning());
    // The third step reaches the tick limit of 3 and finishes; the fourth adds no tick.
    anim.StepFrame();
    EXPECT_TRUE(anim.IsFinished());
    anim.StepFrame();
    EXPECT_EQ(anim.totalTicks, 3);

    // With a zero limit, Reset leaves the animation running, and Finish is what stops it.
    anim.tickLimit = 0.0f;
    anim.Reset();
    EXPECT_EQ(anim.totalTicks, 0);
    EXPECT_TRUE(anim.IsRunning());
    anim.Finish();
    EXPECT_FALSE(anim.IsRunning());
}

TEST(AnimObject2Test, PositionSetsAndLoadersChangeNothing) {
    AnimObject2 anim;
    anim.SetPositionInt(12, -4);
    EXPECT_EQ(anim.x, 12.0f);
    EXPECT_EQ(anim.y, -4.0f);

    AnimObject2 other;
    other.frames = {1};
    other.loop = false;
    IniFile_t ini;
    const char text[] = "[anim]\r\nframes=1,2\r\n";
    // sizeof counts the terminating null, hence the minus one.
    ini.Parse(text, sizeof text - 1, true);
    anim.Load("anims/none.ini");
    anim.LoadFromIni(ini);
    anim.CopyFrom(other);
    // After Load, LoadFromIni and CopyFrom the object still has its defaults, so none of the three
    // brought data in.
    EXPECT_TRUE(anim.frames.empty());
    EXPECT_TRUE(anim.loop);
    EXPECT_TRUE(anim.IsStopped());
}
