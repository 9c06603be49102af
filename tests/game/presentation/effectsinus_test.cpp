/*
 * Tests an EffectSinus flight from a start point to an end point, driven by fixed time steps
 * through Update and Draw. A Recorder listener collects each id passed to OnSwapArrived, so a test
 * can check whether arrival was reported, when, and with which id. The tests read the effect's
 * path, speed, sparkle list and arrived flag after each step. They also count draws on the
 * fixture's shared g_texture and on a picture of their own, and they treat Update's result as
 * whether the effect has finished.
 */
#include "game/presentation/effectsinus.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/presentation/motionpath.h"
#include "tests/game/presentation/effectfixture.h"

using EffectSinusTest = effecttest::EffectFixture;
using effecttest::g_texture;

namespace {

// Keeps ids in call order, so one entry means exactly one arrival report.
struct Recorder : SwapListener {
    void OnSwapArrived(int32_t id) override { ids.push_back(id); }
    std::vector<int32_t> ids;
};

} // namespace

// With the start equal to the end, the effect is finished at once: every Update returns true, no
// sparkles spawn, nothing is reported, and Draw draws nothing even with a texture set.
TEST_F(EffectSinusTest, SinusWithEqualPointsDoesNothing) {
    Recorder recorder;
    EffectSinus effect(3, &recorder, 250, 300, 250, 300);
    effect.image.SetTexture(g_texture);
    EXPECT_TRUE(effect.IsFinished());
    effect.Draw();
    for (int32_t step = 0; step < 5; ++step)
        EXPECT_TRUE(effect.Update(0.1f));
    effect.Draw();
    EXPECT_TRUE(effect.sparkles.empty());
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_TRUE(g_texture->draws.empty());
}

TEST_F(EffectSinusTest, SinusFliesHalfASecondThenWaitsForItsSparkles) {
    Recorder recorder;
    EffectSinus effect(7, &recorder, 100, 200, 400, 200);
    // The end points both have y 200, while the middle point lies at 300.
    EXPECT_EQ(effect.path->points[1].y, 300);
    // Twice the path length per second covers the path in half a second. That is four steps of
    // 0.125 s, and the arrival shows on the fifth.
    EXPECT_FLOAT_EQ(effect.speed, 2.0f * effect.path->length);
    // Six sparkles on every second update while flying: steps 2 and 4.
    const size_t sparklesAfter[] = {0, 6, 6, 12};
    for (int32_t step = 1; step <= 4; ++step) {
        ASSERT_FALSE(effect.Update(0.125f)) << step;
        EXPECT_EQ(effect.sparkles.size(), sparklesAfter[step - 1]) << step;
    }
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_FALSE(effect.arrived);

    // Arrival calls the listener once with the effect's id (7), but the 12 live sparkles keep
    // Update returning false.
    EXPECT_FALSE(effect.Update(0.125f));
    EXPECT_TRUE(effect.arrived);
    EXPECT_EQ(recorder.ids, std::vector<int32_t>{7});
    EXPECT_EQ(effect.sparkles.size(), 12u);
    // Sparkles spawned on step k are first updated on step k + 1 and fade out
    // on their 34th update: those of step 2 on step 36, those of step 4 on 38.
    for (int32_t step = 6; step <= 37; ++step)
        ASSERT_FALSE(effect.Update(0.125f)) << step;
    EXPECT_EQ(effect.sparkles.size(), 6u);
    // Step 38: the last six sparkles fade, the list empties and Update returns true, with no
    // second arrival report.
    EXPECT_TRUE(effect.Update(0.125f));
    EXPECT_TRUE(effect.sparkles.empty());
    EXPECT_EQ(recorder.ids, std::vector<int32_t>{7});
}

TEST_F(EffectSinusTest, SinusDrawsThePictureWhileFlyingAndSparklesAboutTheMover) {
    // A null listener is passed; this test only follows the picture and the sparkles.
    EffectSinus effect(0, nullptr, 0, 0, 300, 0);
    auto picture = std::make_shared<testsupport::RecordingTexture>(32, 32);
    effect.image.SetTexture(picture);
    effect.Update(0.1f);
    effect.Update(0.1f);
    ASSERT_EQ(effect.sparkles.size(), 6u);
    const Particle& sparkle = *effect.sparkles.front();
    // Each sparkle sits at the mover's position truncated to an integer, minus 40 on both axes,
    // uncentred. It has 14 frames 10 wide, each shown for one update.
    EXPECT_FLOAT_EQ(sparkle.x, static_cast<float>(static_cast<int32_t>(effect.mover.x) - 40));
    EXPECT_FLOAT_EQ(sparkle.y, static_cast<float>(static_cast<int32_t>(effect.mover.y) - 40));
    EXPECT_FALSE(sparkle.centred);
    EXPECT_EQ(sparkle.frameCount, 14);
    EXPECT_EQ(sparkle.framePeriod, 1);
    EXPECT_EQ(sparkle.fw, 10);
    EXPECT_EQ(effecttest::g_names.front(), "textures/effect/sparkle");

    effect.Draw();
    ASSERT_EQ(picture->draws.size(), 1u);
    EXPECT_FLOAT_EQ(picture->draws[0].transform[2].x, effect.mover.x);
    // While flying, Draw draws the picture once at the mover's x and each of the six sparkles once
    // on g_texture.
    EXPECT_EQ(g_texture->draws.size(), 6u);

    for (int32_t step = 0; step < 4; ++step)
        effect.Update(0.1f);
    ASSERT_TRUE(effect.arrived);
    effect.Draw();
    EXPECT_EQ(picture->draws.size(), 1u);
    // After arrival the picture is no longer drawn, and only the remaining sparkles add draws.
    EXPECT_EQ(g_texture->draws.size(), 6u + effect.sparkles.size());
}
