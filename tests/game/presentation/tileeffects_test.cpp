// The board's tile effects: tiles appearing, ghosts, hint markers, the
// hint's ring of dots and the shuffle swirl.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/layout/layout.h"
#include "game/presentation/boardappeareffect2.h"
#include "game/presentation/effecthint.h"
#include "game/presentation/effectshuffle.h"
#include "game/presentation/mahjonghinteffect.h"
#include "game/presentation/simpleeffect2.h"
#include "game/presentation/soundsystem.h"
#include "tests/game/presentation/effectfixture.h"

namespace {

using effecttest::g_names;
using effecttest::g_texture;

// A sound list that counts what it is asked to play; a sound plays until the
// test ends it.
class CountingSoundList : public TSoundPlayList {
public:
    // Built with no element, the base list has no entries. Play only records names and raises the
    // flag.
    CountingSoundList() : TSoundPlayList(nullptr, "sound", true) {}
    bool Play(const std::string& name) override {
        plays.push_back(name);
        playing = true;
        return true;
    }
    // One flag stands for every name, so any sound counts as playing until the test clears it.
    bool IsPlaying(const std::string&) override { return playing; }

    std::vector<std::string> plays;
    bool playing = false;
};

// Counts how many times the appear effect reports that it has finished.
struct AppearListener : BoardAppearEffect2Listener {
    void OnAppearFinished() override { ++calls; }
    int calls = 0;
};

class TileEffectsTest : public effecttest::EffectFixture {
protected:
    // The counting list is installed as the sound system's "sound" list, so the effects' sounds
    // land in it.
    void SetUp() override {
        EffectFixture::SetUp();
        sounds = std::make_shared<CountingSoundList>();
        TSoundSystem::Instance()->soundLists["sound"] = sounds;
    }
    // Shutdown drops the installed list along with the system.
    void TearDown() override {
        TSoundSystem::Shutdown();
        EffectFixture::TearDown();
    }

    // A present tile of the type on layer 0, its picture centred on (x, y).
    TileCell& AddTile(int32_t tile, int32_t type, int32_t x, int32_t y) {
        // The tile is marked present and given the shared test texture, with its picture centred
        // on (x, y).
        TileCell& cell = layout.Tile(tile);
        cell.SetPresent(true);
        cell.type = type;
        cell.image->SetTexture(g_texture);
        cell.image->SetPosition(x, y, true);
        // Even tiles go to draw list 0 and odd tiles to list 1; the lists are created on the first
        // call.
        if (layout.drawLists.empty()) layout.drawLists.resize(2);
        layout.drawLists[size_t(tile % 2)].push_back(tile);
        return cell;
    }

    Layout_t layout;
    std::shared_ptr<CountingSoundList> sounds;
    AppearListener listener;
};

// Tiles of types 1 and 16, an absent tile and a tile without a picture all give no images. With
// nothing to fade, every update reports finished and no sound plays.
TEST_F(TileEffectsTest, AppearWithoutOrdinaryPicturedTilesFinishesOnEveryUpdate) {
    AddTile(0, 1, 100, 100);
    AddTile(1, 16, 150, 100);
    AddTile(2, 0, 200, 100).SetPresent(false);
    AddTile(3, 0, 250, 100).image.reset();
    BoardAppearEffect2 appear(layout, &listener);
    EXPECT_TRUE(appear.images.empty());
    appear.Update(0.016f);
    EXPECT_EQ(listener.calls, 1);
    appear.Update(0.016f);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_TRUE(sounds->plays.empty());
}

// Each image starts transparent with a delay below kMaxDelay; the test then replaces the delays
// with 0, 0.15 and 0.3 s.
TEST_F(TileEffectsTest, AppearFadesEachOrdinaryTileInAfterItsDelay) {
    AddTile(0, 0, 100, 110);
    AddTile(1, 0, 150, 120);
    AddTile(2, 0, 200, 130);
    BoardAppearEffect2 appear(layout, &listener);
    ASSERT_EQ(appear.images.size(), 3u);
    // Layer 0 first: tiles 0 and 2, then tile 1 of layer 1.
    const int32_t expectedX[] = {100, 200, 150};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AlphaStaticImage& image = *appear.images[i];
        EXPECT_EQ(image.GetTexture(), g_texture);
        EXPECT_EQ(image.x, float(expectedX[i]));
        EXPECT_TRUE(image.centred);
        EXPECT_EQ(image.alpha, 0.0f);
        EXPECT_FLOAT_EQ(image.alphaTween.duration, BoardAppearEffect2::kFadeTime);
        EXPECT_GE(image.delay, 0.0f);
        EXPECT_LT(image.delay, BoardAppearEffect2::kMaxDelay);
    }
    appear.images[0]->delay = 0.0f;
    appear.images[1]->delay = 0.15f;
    appear.images[2]->delay = 0.3f;
    // Steps of 0.15 s: a delay ends in one step, the fade starts with the next.
    const float alphaAfter[][3] = {
        {0.5f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f}};
    // After the fourth step every image is opaque, but the listener waits for the fifth update.
    for (size_t step = 0; step < std::size(alphaAfter); ++step) {
        SCOPED_TRACE(step);
        appear.Update(0.15f);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(appear.images[i]->alpha, alphaAfter[step][i], 1e-5f) << i;
        EXPECT_EQ(listener.calls, 0);
    }
    appear.Update(0.15f);
    EXPECT_EQ(listener.calls, 1);
    g_texture->draws.clear();
    appear.Draw();
    ASSERT_EQ(g_texture->draws.size(), 3u);
    EXPECT_EQ(g_texture->draws[0].alpha, 1.0f);
}

// The first update ends two delays at once, which plays one "collappear". The second update ends a
// delay while that click still plays, so nothing new plays. After the click ends, the third update
// plays again.
TEST_F(TileEffectsTest, DelaysEndingTogetherClickOnceAndNotOverAPlayingClick) {
    for (int32_t tile = 0; tile < 4; ++tile)
        AddTile(tile, 0, 100 + 50 * tile, 100);
    BoardAppearEffect2 appear(layout, &listener);
    ASSERT_EQ(appear.images.size(), 4u);
    const float delays[] = {0.25f, 0.25f, 0.5f, 0.75f};
    for (size_t i = 0; i < 4; ++i)
        appear.images[i]->delay = delays[i];
    appear.Update(0.25f);
    EXPECT_EQ(sounds->plays, std::vector<std::string>{"collappear"});
    appear.Update(0.25f);
    EXPECT_EQ(sounds->plays.size(), 1u) << "the first click still plays";
    sounds->playing = false;
    appear.Update(0.25f);
    EXPECT_EQ(sounds->plays.size(), 2u);
}

// The ghost stays opaque for its 0.5 s delay (four steps of 1/8 s) and then fades out over 0.25 s
// (two steps). Once finished, Update returns true and Draw draws nothing.
TEST_F(TileEffectsTest, GhostWaitsItsDelayThenFadesOutAndVanishes) {
    TileCell& tile = layout.Tile(7);
    SimpleEffect2 ghost(300, 200, &tile, 0.5f, 0.25f, g_texture);
    EXPECT_EQ(ghost.tag, &tile);
    EXPECT_EQ(ghost.image.x, 300.0f);
    EXPECT_EQ(ghost.image.y, 200.0f);
    EXPECT_TRUE(ghost.image.centred);
    // Steps of 1/8 s: four for the delay, two for the fade.
    const float alphas[] = {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
    for (size_t step = 0; step < std::size(alphas); ++step) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(ghost.finished);
        ghost.Update(0.125f);
        EXPECT_FLOAT_EQ(ghost.image.alpha, alphas[step]);
    }
    EXPECT_TRUE(ghost.finished);
    EXPECT_TRUE(ghost.Update(0.125f));
    g_texture->draws.clear();
    ghost.Draw();
    EXPECT_TRUE(g_texture->draws.empty());
}

// Ten half-second updates bring the angle to −5, one unit backwards per second. The eleventh
// update, past five seconds, reports the end.
TEST_F(TileEffectsTest, HintMarkerSpinsBackwardsForFiveSeconds) {
    MahjongHintEffect marker(105.0f, 95.0f);
    EXPECT_EQ(g_names, std::vector<std::string>{"textures/effect/hint"});
    EXPECT_EQ(marker.image.x, 105.0f);
    EXPECT_EQ(marker.image.y, 95.0f);
    EXPECT_TRUE(marker.image.centred);
    for (int step = 1; step <= 10; ++step)
        EXPECT_FALSE(marker.Update(0.5f)) << step;
    EXPECT_FLOAT_EQ(marker.image.angle, -5.0f);
    EXPECT_TRUE(marker.Update(0.5f)) << "past five seconds";
    g_texture->draws.clear();
    marker.Draw();
    EXPECT_EQ(g_texture->draws.size(), 1u);
}

// The dot's angle equals the elapsed time.
TEST_F(TileEffectsTest, RollingDotCirclesItsCentreAddedAndFadingOut) {
    RollingParticle dot(100, 200, 100, 200, 50, 0.0f);
    EXPECT_EQ(g_names, std::vector<std::string>{"textures/effect/adot_alpha"});
    const float quarter = std::numbers::pi_v<float> / 4.0f;
    // 50 × √2 is about 70.7, and the integer y takes 70. The alpha falls by t / 2.5, so the dot
    // fades out over 2.5 s.
    dot.Update(quarter);
    // At 45 degrees the ring's radius 50 × √2 lies straight below the centre.
    EXPECT_EQ(dot.x, 100);
    EXPECT_EQ(dot.y, 200 + 70);
    EXPECT_NEAR(dot.alphaTween.value, 1.0f - quarter / 2.5f, 1e-6f);
    g_texture->draws.clear();
    dot.Draw();
    ASSERT_EQ(g_texture->draws.size(), 1u);
    const KS50::TDrawParams& draw = g_texture->draws[0];
    EXPECT_EQ(draw.blendMode, 2);
    EXPECT_NEAR(draw.alpha, dot.alphaTween.value, 1e-6f);
    EXPECT_EQ(dot.image.scaleX, 0.3f);
    EXPECT_EQ(dot.image.angle, quarter);
    // After π/4 + 1 ≈ 1.79 s the dot still lives. One more second passes 2.5 s, so it ends at
    // alpha 0.
    EXPECT_FALSE(dot.Update(1.0f));
    EXPECT_TRUE(dot.Update(1.0f));
    EXPECT_EQ(dot.alphaTween.value, 0.0f);
}

// Each of the first 20 updates adds six dots, up to 120 in all. A dot lives 40 updates, counting
// the one that adds it, so the dots added on update 20 fade on update 59. The ++step after the
// loop counts that final update.
TEST_F(TileEffectsTest, HintRingAddsSixDotsOnTwentyUpdatesAndEndsWhenTheLastFade) {
    EffectHint hint(400, 300, nullptr);
    size_t most = 0;
    int step = 0;
    // Steps of 1/16 s: a dot lives 40 updates, counting the one that adds it.
    while (!hint.Update(0.0625f)) {
        ++step;
        most = std::max(most, hint.particles.Count());
        if (step <= 20) {
            EXPECT_EQ(hint.particles.Count(), size_t(6 * step));
        }
        ASSERT_LT(step, 100);
    }
    ++step;
    EXPECT_EQ(most, 120u);
    EXPECT_EQ(step, 20 + 39);
    EXPECT_EQ(hint.spawnCounter, 0);
}

// The scale moves 0.35 per quarter second: from 0.1 up to 1.5 at one second, where the midpoint
// flag turns on, and back to 0.1 at two seconds. By then the angle has reached −10.
TEST_F(TileEffectsTest, ShuffleSwirlRaisesItsMidpointAtOneSecondAndEndsAtTwo) {
    EffectShuffle swirl(205.0f, 95.0f);
    EXPECT_EQ(g_names, std::vector<std::string>{"textures/effect/shuffle"});
    const struct {
        bool midpoint;
        float scale;
    } after[] = {{false, 0.45f}, {false, 0.8f}, {false, 1.15f}, {true, 1.5f},
                 {true, 1.15f},  {true, 0.8f},  {true, 0.45f}};
    for (size_t step = 0; step < std::size(after); ++step) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(swirl.Update(0.25f));
        EXPECT_EQ(swirl.midpoint, after[step].midpoint);
        EXPECT_NEAR(swirl.image.scaleX, after[step].scale, 1e-5f);
    }
    EXPECT_TRUE(swirl.Update(0.25f));
    EXPECT_NEAR(swirl.image.scaleX, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(swirl.image.angle, -10.0f);
    g_texture->draws.clear();
    swirl.Draw();
    EXPECT_EQ(g_texture->draws.size(), 1u);
}

} // namespace
