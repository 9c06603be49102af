// The particle, bonus-change and ring effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/effectbonuschange.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/effectparticle.h"
#include "game/scenes/objectsmanager.h"
#include "tests/game/layout/layoutplayfixture.h"
#include "tests/game/presentation/particletestsupport.h"

namespace {

// One 60 Hz frame, the step used throughout.
constexpr float kFrame = 1.0f / 60.0f;

// These are registered with the particle environment in SetUp, before the layout loads.
const char* const kFlashFiles[] = {"particles/flashfxred.ini", "particles/flashfxblue.ini",
                                   "particles/flashfxgreen.ini", "particles/flashfxyellow.ini"};

class CountingListener : public BonusChangeListener {
public:
    // Every reported id is kept, so a repeated report would show.
    void OnBonusChangeDone(int32_t id) override { ids.push_back(id); }
    std::vector<int32_t> ids;
};

// A layout with free tiles 0 to 4 (faces 28 to 30 of one group, then 5 and 5)
// and the change bonus tile 5, with the four flash files.
class BonusChangeTest : public LayoutPlayFixture {
protected:
    void SetUp() override {
        LayoutPlayFixture::SetUp();
        for (const char* file : kFlashFiles)
            environment.AddDemoFile(file);
        Load({"0;0;0;1;0", "0;0;4;1;0", "0;0;8;1;0", "0;0;12;1;0", "0;0;16;1;0", "0;8;4;3;0"},
             {28, 29, 30, 5, 5});
    }
    // Picks the change bonus, then tile 3's face for tile 0's group.
    std::vector<int32_t> ApplyChange() {
        // Clicking the bonus tile only selects it; the face of tile 3 and then a tile of the
        // target group apply the change.
        EXPECT_FALSE(Click(5));
        EXPECT_TRUE(Click(3));
        EXPECT_TRUE(Click(0));
        const std::vector<std::string> lines = TakeLines();
        // The logged line confirms that tiles 0, 1 and 2, the group of faces 28 to 30, changed to
        // face 5.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "ChangeBonus [0,1,2] 5"), lines.end());
        return {0, 1, 2};
    }
    static int UpdatesUntilFinished(DrawObject& effect) {
        // The count includes the finishing update and stops at 1000, so a stuck effect cannot hang
        // the test.
        int updates = 1;
        while (!effect.Update(kFrame) && updates < 1000)
            ++updates;
        return updates;
    }

    particletest::ParticleEnvironment environment;
    CountingListener done;
};

class RingTest : public particletest::ParticleTest {};

size_t AllDraws() {
    size_t draws = 0;
    // Sums draws over every texture the particle environment made, so a draw on any of them
    // counts.
    for (const auto& [name, texture] : particletest::Textures())
        draws += texture->draws.size();
    return draws;
}

} // namespace

TEST_F(BonusChangeTest, TwoFlashesAtEachTilePictureAndTheListenerHearsOnceWhenTheyEnd) {
    const std::vector<int32_t> tiles = ApplyChange();
    EffectBonusChange effect(tiles, layout, 42, &done);
    // There are two flashes per tile, so flash i belongs to tile i / 2.
    ASSERT_EQ(effect.flashes.size(), 6u);
    for (size_t i = 0; i < effect.flashes.size(); ++i) {
        const StaticImage& picture = *layout.Tile(tiles[i / 2]).image;
        const ParticlesFX& emitter = *effect.flashes[i]->system.emitters[0];
        // Emitters sit at the picture position cut to a whole pixel.
        EXPECT_EQ(emitter.position.x, static_cast<float>(static_cast<int32_t>(picture.x)));
        EXPECT_EQ(emitter.position.y, static_cast<float>(static_cast<int32_t>(picture.y)));
    }
    const int updates = UpdatesUntilFinished(effect);
    // The effect finishes in under 200 frames, about 3.3 s at 60 Hz.
    EXPECT_LT(updates, 200);
    EXPECT_EQ(done.ids, std::vector<int32_t>{42});
    // Later updates stay finished without another callback.
    EXPECT_TRUE(effect.Update(kFrame));
    EXPECT_EQ(done.ids.size(), 1u);
}

TEST_F(BonusChangeTest, AnEmptyListFinishesOnItsFirstUpdate) {
    EffectBonusChange effect({}, layout, 7, &done);
    // An empty list has nothing to show and finishes at once; the listener still gets its id.
    EXPECT_TRUE(effect.Update(kFrame));
    EXPECT_EQ(done.ids, std::vector<int32_t>{7});
    EffectBonusChange silent({}, layout, 8, nullptr);
    // Without a listener the effect still finishes on its first update.
    EXPECT_TRUE(silent.Update(kFrame));
}

// A restart clears the effect lists while the flashes run: the effect goes
// without telling anyone, so the new level is not completed by it.
TEST_F(BonusChangeTest, AnEffectDeletedBeforeItsEndTellsNobody) {
    ObjectsManager tileEffects;
    // The list owns its effects, so Clear deletes the running effect.
    tileEffects.owns = true;
    tileEffects.Add(new EffectBonusChange(ApplyChange(), layout, 1, &done), 0);
    // Ten frames leave the flashes still running.
    for (int i = 0; i < 10; ++i)
        tileEffects.Update(kFrame);
    ASSERT_EQ(tileEffects.Count(), 1u);
    tileEffects.Clear();
    layout.ClearTiles();
    // The deleted effect reported nothing.
    EXPECT_TRUE(done.ids.empty());

    // Left to run, the list deletes it once finished, after the one call.
    tileEffects.Add(new EffectBonusChange({0, 1}, layout, 2, &done), 0);
    for (int i = 0; i < 200 && !tileEffects.IsEmpty(); ++i)
        tileEffects.Update(kFrame);
    EXPECT_TRUE(tileEffects.IsEmpty());
    EXPECT_EQ(done.ids, std::vector<int32_t>{2});
}

TEST_F(BonusChangeTest, ParticleEffectsStopDrawingOnceFinished) {
    environment.AddDemoFile("particles/doneitemstrawberry.ini");
    EffectMultiply burst(300, 200);
    EXPECT_EQ(burst.x, 300.0f);
    ASSERT_FALSE(burst.system.emitters.empty());
    // With that file present the burst has emitters, the first at the burst's x of 300.
    EXPECT_EQ(burst.system.emitters[0]->position.x, 300.0f);
    EXPECT_FALSE(burst.Update(kFrame));
    burst.Draw();
    const size_t draws = AllDraws();
    EXPECT_GT(draws, 0u);
    UpdatesUntilFinished(burst);
    burst.Draw();
    // Once finished, Draw adds nothing on any texture.
    EXPECT_EQ(AllDraws(), draws);
    EXPECT_TRUE(burst.Update(kFrame));

    EffectParticle missing(0, 0, "particles/none.ini");
    // A missing particle file gives an effect that finishes on its first update.
    EXPECT_TRUE(missing.Update(kFrame));
}

TEST_F(RingTest, ARingIsTransparentBeforeItsGrowthEndsAndLimitOneNeverShowsAgain) {
    EffectChange3One ring(100, 200, 5, -5, 2.0f, 0.7f);
    // Position is the base point plus the offset: 100 + 5 and 200 - 5.
    EXPECT_EQ(ring.x, 105.0f);
    EXPECT_EQ(ring.y, 195.0f);
    ASSERT_TRUE(ring.image.GetTexture());
    auto texture = std::static_pointer_cast<testsupport::RecordingTexture>(ring.image.GetTexture());
    EXPECT_EQ(ring.scale.end, 2.0f);
    EXPECT_GE(ring.scale.duration, 0.7f);
    EXPECT_LT(ring.scale.duration, 0.8f);
    EXPECT_GE(ring.scale.start, 0.35f);
    // The growth duration lies in [0.7, 0.8) and the starting scale in [0.35, 0.4), the bounds the
    // test allows around the given 0.7 s and end scale 2.0.
    EXPECT_LT(ring.scale.start, 0.4f);

    const float growth = ring.scale.duration;
    float elapsed = 0.0f;
    // Update returns false while the ring grows; every step before the first true is drawn
    // additively at x 105.
    while (!ring.Update(0.01f)) {
        elapsed += 0.01f;
        ring.Draw();
        ASSERT_FALSE(texture->draws.empty());
        const KS50::TDrawParams& draw = texture->draws.back();
        EXPECT_EQ(draw.blendMode, KS50::kBlendAdditive);
        EXPECT_EQ(draw.transform[2].x, 105.0f);
        // Past 0.7 s the ring is drawn fully transparent for the rest of its growth, and before
        // 0.69 s alpha is positive. The band between is not checked.
        if (elapsed >= 0.7f + 0.001f) {
            EXPECT_EQ(draw.alpha, 0.0f) << elapsed;
        } else if (elapsed < 0.69f) {
            EXPECT_GT(draw.alpha, 0.0f) << elapsed;
        }
    }
    // The first true comes within one step of the growth duration.
    EXPECT_NEAR(elapsed + 0.01f, growth, 0.011f);
    EXPECT_EQ(ring.cycleCount, 1);
    // A second ring has already been chosen, but it is never drawn.
    const size_t draws = texture->draws.size();
    for (int i = 0; i < 100; ++i) {
        // With a cycle limit of one, every later update reports finished and no texture is drawn
        // again.
        EXPECT_TRUE(ring.Update(0.01f));
        ring.Draw();
    }
    EXPECT_EQ(AllDraws(), draws);
}

TEST_F(RingTest, AnEndlessRingPulsesWithNewColoursUntilDeleted) {
    EffectChange3One ring(0, 0, 0, 0, 3.0f, 0.3f);
    // kEndless removes the limit: 300 updates of 0.02 s, 6 s in all, never finish, and cycleCount
    // then reads -2.
    ring.cycleLimit = EffectChange3One::kEndless;
    for (int i = 0; i < 300; ++i)
        EXPECT_FALSE(ring.Update(0.02f));
    EXPECT_EQ(ring.cycleCount, -2);
    // Rings of more than one colour were loaded.
    EXPECT_GE(particletest::Textures().size(), 2u);
    // An elapsed time under 0.45 s after 6 s shows that elapsed restarts with each new ring.
    EXPECT_LT(ring.elapsed, 0.45f);
}
