// The board's banner and shadow.

#include <gtest/gtest.h>

#include "game/presentation/effectgo.h"
#include "game/presentation/shadow.h"

namespace {

// Counts finish callbacks and keeps the id of the last effect reported.
struct GoListener : EffectGoListener {
    void OnEffectGoFinished(EffectGo* effect) override {
        ++finished;
        lastId = effect->GetId();
    }
    int finished = 0;
    int lastId = -1;
};

} // namespace

TEST(EffectGoTest, OpaqueAtFourTenthsFadingFromOneSecondFinishedAfterTheFadeOut) {
    GoListener listener;
    EffectGo go("textures/loc/timebonus", 512, 384, 0.5f, &listener, 2, 1.5f);
    // Steps of 1/16 s add up exactly.
    const struct {
        // Alpha rises linearly to 1 by 0.4 s (0.25 s gives 0.625) and holds. It then falls over
        // 1.5 s from 1.0 s, so 1.75 s gives 0.5 and 2.4375 s gives 0.0625 / 1.5 ≈ 0.0417.
        float at;
        float alpha;
        bool finished;
    } cases[] = {{0.25f, 0.625f, false}, {0.4375f, 1.0f, false}, {0.5f, 1.0f, false},
                 {1.0f, 1.0f, false},    {1.75f, 0.5f, false},   {2.4375f, 0.0417f, false},
                 {2.5f, 0.0f, true}};
    float now = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // The listener is told at no case, not even once finished turns true at 2.5 s.
        EXPECT_EQ(listener.finished, 0);
        for (; now < c.at; now += 0.0625f)
            go.Update(0.0625f);
        EXPECT_NEAR(go.alphaTween.value, c.alpha, 1e-3f);
        EXPECT_EQ(go.finished, c.finished);
    }
    EXPECT_NEAR(go.scaleTween.value, 1.1f, 1e-5f);
    // The listener hears on the update after finished is set, and gets id 2.
    go.Update(0.0625f);
    EXPECT_EQ(listener.finished, 1);
    EXPECT_EQ(listener.lastId, 2);
}

TEST(ShadowTest, HoldsAtItsTargetThenFadesOutAndFinishesOnce) {
    TShadow shadow;
    shadow.FadeIn(0.6f);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(shadow.Update(0.25f));
    // Eight updates of 0.25 s leave alpha resting at the 0.6 target.
    EXPECT_FLOAT_EQ(shadow.alpha, 0.6f);
    EXPECT_EQ(shadow.state, TShadow::kResting);
    shadow.FadeOut();
    EXPECT_FALSE(shadow.Update(0.5f));
    // The fade-out drops 0.3 in 0.5 s. Update returns true just once, on the first call after the
    // second half-second, and false after that.
    EXPECT_NEAR(shadow.alpha, 0.3f, 1e-5f);
    EXPECT_FALSE(shadow.Update(0.5f));
    EXPECT_TRUE(shadow.Update(0.1f));
    EXPECT_TRUE(shadow.finished);
    EXPECT_FALSE(shadow.Update(0.1f)) << "resting after the fade-out";
}

TEST(ShadowTest, FadeOutOfARestingShadowAtZeroFinishesOnTheNextUpdate) {
    TShadow shadow;
    shadow.FadeIn(0.0f);
    EXPECT_FALSE(shadow.Update(0.1f));
    EXPECT_EQ(shadow.state, TShadow::kResting);
    shadow.FadeOut();
    // Fading out from a resting alpha of zero finishes on the very next update.
    EXPECT_TRUE(shadow.Update(0.1f));
    EXPECT_TRUE(shadow.finished);
}
