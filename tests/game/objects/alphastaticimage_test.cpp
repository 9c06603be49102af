/*
 * Tests the fade of an AlphaStaticImage through Fade, Update and SetAlpha. A set delay must run
 * out, and call the listener, before alpha moves. Update returns true once the tween has finished.
 * Back-and-forth mode turns at each end instead of finishing, and SetAlpha ends a fade.
 */
#include "game/objects/alphastaticimage.h"

#include <gtest/gtest.h>

namespace {

struct CountingListener : AlphaStaticImageListener {
    void OnDelayOver() override { ++calls; }
    int calls = 0;
};

} // namespace

TEST(AlphaStaticImageTest, ConstructedIdleAtAlphaZero) {
    AlphaStaticImage image;
    EXPECT_TRUE(image.alphaTween.finished);
    EXPECT_EQ(image.alphaTween.value, 0.0f);
    EXPECT_TRUE(image.Update(1.0f));
}

TEST(AlphaStaticImageTest, FadeWaitsForTheDelayAndCallsTheListenerOnce) {
    AlphaStaticImage image;
    CountingListener listener;
    image.listener = &listener;
    image.delay = 1.5f;
    image.Fade(0.0f, 1.0f, 0.3f);
    EXPECT_EQ(image.alpha, 0.0f);
    // Three steps of 0.5 use up the 1.5 delay exactly, so alpha stays at zero and the listener
    // fires on the last step.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(image.Update(0.5f));
        EXPECT_EQ(image.alpha, 0.0f);
    }
    EXPECT_EQ(listener.calls, 1);
    // Half of the 0.3 duration takes alpha halfway from 0 to 1.
    EXPECT_FALSE(image.Update(0.15f));
    EXPECT_FLOAT_EQ(image.alpha, 0.5f);
    EXPECT_TRUE(image.Update(0.15f));
    EXPECT_FLOAT_EQ(image.alpha, 1.0f);
    EXPECT_TRUE(image.Update(0.5f));
    EXPECT_EQ(listener.calls, 1);
}

TEST(AlphaStaticImageTest, BackAndForthTurnsAtEachEnd) {
    AlphaStaticImage image;
    image.mode = AlphaStaticImage::kModeBackAndForth;
    image.Fade(0.2f, 1.0f, 1.0f);
    EXPECT_FALSE(image.Update(1.0f)) << "turned, so not finished";
    EXPECT_FLOAT_EQ(image.alpha, 1.0f);
    // After turning at 1.0, half the duration takes alpha back by half of the 0.8 span, which
    // gives 0.6.
    EXPECT_FALSE(image.Update(0.5f));
    EXPECT_FLOAT_EQ(image.alpha, 0.6f);
    EXPECT_FALSE(image.Update(0.5f));
    EXPECT_FLOAT_EQ(image.alpha, 0.2f);
    EXPECT_FALSE(image.Update(0.5f));
    EXPECT_FLOAT_EQ(image.alpha, 0.6f);
}

TEST(AlphaStaticImageTest, SetAlphaStopsTheFadeInPlainMode) {
    AlphaStaticImage image;
    image.mode = AlphaStaticImage::kModeBackAndForth;
    image.Fade(0.0f, 1.0f, 1.0f);
    image.SetAlpha(0.7f);
    EXPECT_EQ(image.mode, AlphaStaticImage::kModeOnce);
    EXPECT_EQ(image.alpha, 0.7f);
    EXPECT_TRUE(image.Update(0.5f));
    EXPECT_EQ(image.alpha, 0.7f);
}
