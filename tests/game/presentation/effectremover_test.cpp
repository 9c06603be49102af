/*
 * Checks EffectRemover, which sends one mover per target along a curved path from a start point.
 * It strikes the listener once per target as its mover arrives and leaves a trail of fading
 * sparks. The listener hears finished once, after all movers are done and the last sparks have
 * faded, and Update returns true from then on. The fixture hands every name the one recording
 * texture, so draws and requested names can be checked.
 */
#include "game/presentation/effectremover.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/presentation/motionpath.h"
#include "game/presentation/moveobj.h"
#include "tests/game/presentation/effectfixture.h"

using EffectRemoverTest = effecttest::EffectFixture;

namespace {

struct Recorder : EffectRemoverListener {
    void OnRemoverFinished(int32_t id) override {
        // Listener calls are kept as text so whole sequences compare at once.
        calls.push_back("finished " + std::to_string(id));
    }
    void OnRemoverStrike(EffectRemover* effect, int32_t index, int32_t id) override {
        // Each strike must name the effect that sent it.
        EXPECT_EQ(effect, expected);
        calls.push_back("strike " + std::to_string(index) + " " + std::to_string(id));
    }
    // Hands over the calls so far and empties the list.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    EffectRemover* expected = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(EffectRemoverTest, RemoverWithoutTargetsFinishesOnItsFirstUpdate) {
    Recorder recorder;
    EffectRemover effect({}, 100, 100, &recorder, 9);
    // With no target there is nothing to wait for, so the first update finishes and calls the
    // listener with id 9 just once.
    EXPECT_TRUE(effect.Update(0.016f));
    EXPECT_TRUE(effect.moversDone);
    EXPECT_TRUE(effect.sparks.empty());
    EXPECT_EQ(recorder.Take(), Calls{"finished 9"});
    EXPECT_TRUE(effect.Update(0.016f));
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(EffectRemoverTest, RemoverStrikesEachTargetOnceOnArrivalAndFinishesAfterTheLastSpark) {
    Recorder recorder;
    EffectRemover effect({{400, 100}, {120, 300}, {100, 130}}, 100, 100, &recorder, 4);
    recorder.expected = &effect;
    // Every strike takes 1.25 s: at 0.1 s a step all three land on step 13.
    for (int32_t step = 1; step <= 12; ++step) {
        ASSERT_FALSE(effect.Update(0.1f)) << step;
        ASSERT_TRUE(recorder.calls.empty()) << step;
        // Each update adds one spark per mover, so 3 sparks a step before arrival.
        ASSERT_EQ(effect.sparks.size(), 3u * static_cast<size_t>(step));
    }
    EXPECT_FALSE(effect.Update(0.1f));
    // Strikes come in target order, each with the effect's id 4.
    EXPECT_EQ(recorder.Take(), (Calls{"strike 0 4", "strike 1 4", "strike 2 4"}));
    EXPECT_TRUE(effect.moversDone);
    const size_t sparksLeft = effect.sparks.size();
    // That is 13 steps of 3 sparks, none faded yet, so the arrival step still adds sparks.
    EXPECT_EQ(sparksLeft, 39u);

    // The last three sparks were born on step 13 and fade out on their 34th update.
    for (int32_t step = 14; step <= 45; ++step) {
        ASSERT_FALSE(effect.Update(0.1f)) << step;
        ASSERT_LE(effect.sparks.size(), sparksLeft);
    }
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(effect.sparks.size(), 3u);
    // Only when the last three sparks fade does Update return true and the listener hear finished.
    EXPECT_TRUE(effect.Update(0.1f));
    EXPECT_EQ(recorder.Take(), Calls{"finished 4"});
    EXPECT_TRUE(effect.Update(0.1f));
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(EffectRemoverTest, RemoverArcsAlternateSidesAndSparksFollowTheMovers) {
    const std::vector<RemoverTarget> targets(6, RemoverTarget{300, 0});
    EffectRemover effect(targets, 0, 0, nullptr, 0);
    ASSERT_EQ(effect.paths.size(), 6u);
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        // The control point sits at the midpoint of the 300-pixel line, offset 50 to alternate
        // sides: -50 for even movers, +50 for odd ones.
        EXPECT_EQ(effect.paths[i]->points[1].x, 150);
        EXPECT_EQ(effect.paths[i]->points[1].y, i % 2 == 1 ? 50 : -50);
        // Speed is 0.8 of the path length, so each mover covers its path in 1 / 0.8 = 1.25 s,
        // matching the strike time above.
        EXPECT_FLOAT_EQ(effect.movers[i]->speed, 0.8f * effect.paths[i]->length);
    }

    effect.Update(0.5f);
    // Half a second adds one spark per mover, in mover order.
    ASSERT_EQ(effect.sparks.size(), 6u);
    for (size_t i = 0; i < effect.sparks.size(); ++i) {
        SCOPED_TRACE(i);
        const Particle& spark = *effect.sparks[i];
        const MoveObj_t& mover = *effect.movers[i];
        // Born at the mover, then one step of drift (0.25 along +x here).
        EXPECT_FLOAT_EQ(spark.x, static_cast<float>(static_cast<int32_t>(mover.x)) + 0.25f);
        EXPECT_TRUE(spark.centred);
        EXPECT_TRUE(spark.additive);
        // The 380-pixel fixture texture holds 19 frames of width 20.
        EXPECT_EQ(spark.frameCount, 19);
        EXPECT_EQ(spark.fw, 20);
        // One update costs 0.03 of the spark's alpha.
        EXPECT_FLOAT_EQ(spark.alpha, 1.0f - 0.03f);
    }
    EXPECT_EQ(effecttest::g_names.front(), "textures/effect/particle_lightning");
}

TEST_F(EffectRemoverTest, SparkColoursComeFromTheMoverIndexAndWrapAfterFive) {
    const std::vector<RemoverTarget> targets(7, RemoverTarget{300, 0});
    EffectRemover effect(targets, 0, 0, nullptr, 0);
    const uint32_t table[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF00FF,
                              0xFF00FFFF, 0xFFFF0000, 0xFF00FF00};
    std::vector<bool> sawColour(targets.size()), sawWhite(targets.size());
    for (int32_t step = 0; step < 10; ++step) {
        const size_t first = effect.sparks.size();
        effect.Update(0.01f);
        for (size_t i = 0; i < targets.size(); ++i) {
            // sparks[first + i] is the spark mover i added in this update.
            const uint32_t argb = effect.sparks[first + i]->colour.argb;
            if (argb == 0xFFFFFFFF)
                sawWhite[i] = true;
            else {
                // A coloured spark takes entry i mod 5, so movers 5 and 6 repeat the colours of
                // movers 0 and 1.
                EXPECT_EQ(argb, table[i]) << i;
                sawColour[i] = true;
            }
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_TRUE(sawColour[i]) << i;
        EXPECT_TRUE(sawWhite[i]) << i;
    }
}

TEST_F(EffectRemoverTest, RemoverDrawsItsSparksOnly) {
    EffectRemover effect({{200, 0}, {0, 200}}, 0, 0, nullptr, 0);
    effect.Draw();
    // The movers and paths draw nothing themselves; before any update there are no sparks.
    EXPECT_TRUE(effecttest::g_texture->draws.empty());
    effect.Update(0.1f);
    effect.Update(0.1f);
    effect.Draw();
    // Two movers over two updates give four sparks, one draw each.
    EXPECT_EQ(effecttest::g_texture->draws.size(), 4u);
}
