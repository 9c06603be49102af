// A reward picture's delay, shrink, pause and flight, with its sound played on
// the loopback device.

#include "game/presentation/flyingreward.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/presentation/motionpath.h"
#include "game/presentation/soundsystem.h"
#include "tests/game/presentation/soundfixture.h"
#include "tests/support/recordingtexture.h"

namespace {

// Writes a short "getreward" tone and a sounds.xml that lists it unstreamed, then loads that list
// into the sound system. It also gives the source a texture, alpha 0.25 and angle 1, so tests can
// see what the reward copies.
class FlyingRewardTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        WriteTone("getreward", 0.05);
        m_folder.Write("sounds.xml",
                       "<x><sound id='getreward' name='getreward' streamed='false'/></x>");
        TSoundSystem::Instance()->Load("::" + (m_folder / "sounds.xml"));
        source.SetTexture(picture);
        source.alpha = 0.25f;
        source.SetAngle(1.0f);
    }
    void TearDown() override {
        TSoundSystem::Shutdown();
        SoundFixture::TearDown();
    }
    // Asks the sound system whether the reward's sound is playing now.
    static bool Playing() { return TSoundSystem::Instance()->IsSoundPlaying("getreward"); }

    std::shared_ptr<testsupport::RecordingTexture> picture =
        std::make_shared<testsupport::RecordingTexture>(40, 40);
    StaticImage source;
};

} // namespace

TEST_F(FlyingRewardTest, TakesOnlyTheTextureAndPlaysAtOnceWithoutDelay) {
    // With no delay, the sound starts in the constructor. The image takes only the texture, with
    // alpha 1, angle 0, visible and centred at the start x. The speed of twice the path length
    // makes the flight half a second long.
    FlyingReward reward(source, 512, 384, 100, 50, 0.0f);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(reward.image.GetTexture(), picture);
    EXPECT_EQ(reward.image.alpha, 1.0f);
    EXPECT_EQ(reward.image.angle, 0.0f);
    EXPECT_TRUE(reward.image.visible);
    EXPECT_TRUE(reward.image.centred);
    EXPECT_EQ(reward.image.x, 512.0f);
    EXPECT_FLOAT_EQ(reward.mover.speed, 2.0f * reward.path->length);
}

TEST_F(FlyingRewardTest, DelayThenShrinkPauseAndFlight) {
    // Steps of 0.01 s, up to 300 of them, stopping at the first step on which Update reports
    // arrival.
    constexpr float kDt = 0.01f;
    FlyingReward reward(source, 512, 384, 100, 50, 0.5f);
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(reward.image.visible);

    int32_t soundStep = 0, starts = 0, arrivalStep = 0;
    float largestScale = 0.0f;
    bool wasPlaying = false;
    for (int32_t step = 1; step <= 300 && arrivalStep == 0; ++step) {
        if (reward.Update(kDt)) arrivalStep = step;
        const bool playing = Playing();
        // Counts starts of the sound; the image must become visible on the same step the sound
        // begins.
        if (playing && !wasPlaying) {
            ++starts;
            soundStep = step;
            EXPECT_TRUE(reward.image.visible);
        }
        wasPlaying = playing;
        largestScale = std::max(largestScale, reward.image.scaleX);
        Render(kDt);
    }
    EXPECT_EQ(starts, 1);
    // The sound starts after the 0.5 s delay. Shrink, pause and flight then take about 1.1 s, with
    // the scale peaking at 1.5 and ending at 1 on the target (100, 50).
    EXPECT_NEAR(soundStep * kDt, 0.5f, 0.015f);
    EXPECT_NEAR((arrivalStep - soundStep) * kDt, 1.1f, 0.03f);
    EXPECT_FLOAT_EQ(largestScale, 1.5f);
    EXPECT_EQ(reward.image.scaleX, 1.0f);
    EXPECT_EQ(reward.state, FlyingReward::kArrived);
    EXPECT_NEAR(reward.image.x, 100.0f, 1e-3f);
    EXPECT_NEAR(reward.image.y, 50.0f, 1e-3f);
    // Once arrived, Update keeps returning true.
    EXPECT_TRUE(reward.Update(kDt));
}
