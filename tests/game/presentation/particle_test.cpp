/*
 * Checks Particle against the effect fixture, which records requested texture names in g_names and
 * draws in g_texture. Each Update is one fixed step whatever time it is given, and alpha falls by
 * fade until the particle finishes. The shown frame follows the update counter, and Draw emits one
 * additive, tinted, source-rect draw unless alpha is zero.
 */
#include "game/presentation/particle.h"

#include <gtest/gtest.h>

#include "engine/render/blendmodes.h"
#include "tests/game/presentation/effectfixture.h"

using ParticleTest = effecttest::EffectFixture;
using effecttest::g_texture;

TEST_F(ParticleTest, ParticleStepsPerUpdateWhateverTheTime) {
    Particle particle(1.0f, -2.0f, 0.5f, "textures/effect/sparkle", 0, 0, 10, 10);
    EXPECT_EQ(effecttest::g_names, (std::vector<std::string>{"textures/effect/sparkle"}));
    particle.x = 10.0f;
    particle.y = 20.0f;
    // Velocity takes gravity before position moves: vy goes -2 + 0.5 = -1.5, so y goes 20 - 1.5 =
    // 18.5, while x goes 10 + 1 = 11.
    EXPECT_FALSE(particle.Update(0.0f));
    EXPECT_FLOAT_EQ(particle.vy, -1.5f);
    EXPECT_FLOAT_EQ(particle.x, 11.0f);
    EXPECT_FLOAT_EQ(particle.y, 18.5f);
    EXPECT_FLOAT_EQ(particle.alpha, 0.9f);
    // A time of 100 moves the particle exactly as much as 0 did: vy becomes -1.0 and y becomes
    // 18.5 - 1.0 = 17.5.
    EXPECT_FALSE(particle.Update(100.0f));
    EXPECT_FLOAT_EQ(particle.x, 12.0f);
    EXPECT_FLOAT_EQ(particle.y, 17.5f);
    EXPECT_EQ(particle.counter, 2);
}

TEST_F(ParticleTest, ParticleWithFadeOf003FinishesOnItsThirtyFourthUpdate) {
    Particle particle(0.0f, 0.0f, 0.0f, "", 0, 0, 0, 0);
    particle.fade = 0.03f;
    // The count fits alpha starting at 1: 33 steps of 0.03 leave about 0.01, and the 34th goes
    // under zero, where alpha is held at exactly 0.
    for (int32_t n = 1; n <= 33; ++n)
        ASSERT_FALSE(particle.Update(0.016f)) << "update " << n;
    EXPECT_TRUE(particle.Update(0.016f));
    EXPECT_EQ(particle.alpha, 0.0f);
    EXPECT_TRUE(particle.IsFinished());
    EXPECT_TRUE(particle.Update(0.016f));
    // The update after finishing still returns true but is not counted, so 35 calls leave the
    // counter at 34.
    EXPECT_EQ(particle.counter, 34);
}

TEST_F(ParticleTest, ParticleFramesAdvanceEveryPeriod) {
    const struct {
        int32_t count, period;
        std::vector<int32_t> frames;
    } cases[] = {
        {0, 2, {0, 0, 0, 0, 0, 0}},
        {3, 2, {0, 1, 1, 2, 2, 0}},
        {14, 1, {1, 2, 3, 4, 5, 6}},
    };
    // The expected frames fit counter / period modulo count: with 3 frames and period 2, counters
    // 1 to 6 give 0, 1, 1, 2, 2, 0, and with no frames the frame stays 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " frames, period " << c.period);
        Particle particle(0.0f, 0.0f, 0.0f, "", 0, 0, 0, 0);
        particle.fade = 0.0f;
        particle.frameCount = c.count;
        particle.framePeriod = c.period;
        std::vector<int32_t> read;
        for (size_t n = 0; n < c.frames.size(); ++n) {
            particle.Update(0.0f);
            read.push_back(particle.frame);
        }
        EXPECT_EQ(read, c.frames);
    }
}

TEST_F(ParticleTest, ParticleDrawsItsFrameTintedAndAdditiveUntilFaded) {
    Particle particle(0.0f, 0.0f, 0.0f, "textures/effect/particle_lightning", 5, 7, 20, 20);
    particle.frameCount = 19;
    particle.frame = 2;
    particle.colour = KS50::TColor32(255, 0, 255, 255);
    particle.alpha = 0.5f;
    particle.x = 100.0f;
    particle.y = 50.0f;
    particle.Draw();
    ASSERT_EQ(g_texture->draws.size(), 1u);
    const KS50::TDrawParams& draw = g_texture->draws[0];
    // The source is frame 2 of a 20 by 20 strip starting at (5, 7): left 5 + 2 * 20 = 45, right 45
    // + 20 = 65, bottom 7 + 20 = 27.
    EXPECT_EQ(draw.source, (KS50::TRect{45, 7, 65, 27}));
    EXPECT_TRUE(draw.flags & KS50::TDrawParams::kSourceRect);
    EXPECT_EQ(draw.blendMode, KS50::kBlendAdditive);
    EXPECT_FLOAT_EQ(draw.alpha, 0.5f);
    EXPECT_FLOAT_EQ(draw.red, 1.0f);
    EXPECT_FLOAT_EQ(draw.green, 0.0f);
    EXPECT_FLOAT_EQ(draw.blue, 1.0f);
    // The third transform column holds the translation, which equals the particle's position.
    EXPECT_FLOAT_EQ(draw.transform[2].x, 100.0f);
    EXPECT_FLOAT_EQ(draw.transform[2].y, 50.0f);

    // At zero alpha Draw adds nothing, so the recorded count stays at one.
    particle.alpha = 0.0f;
    particle.Draw();
    EXPECT_EQ(g_texture->draws.size(), 1u);
}
