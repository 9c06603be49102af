/*
 * Tests the background's timing. The first picture pair shows at once with no cross-fade. A later
 * pair cross-fades over ten seconds once armed. The hero fades in around the blink time and out
 * after the hold, but not if an update jumps over its window or the blink flag is clear. Each test
 * starts from empty pictures with a 60 s blink time and a 90 s hold.
 */
#include "game/board/boardbackground.h"

#include <gtest/gtest.h>

namespace {

// A background as the board leaves it at a level start.
TBoardBackground Started() {
    TBoardBackground background;
    background.SetPictures("", "");
    background.blinkTime = 60.0f;
    background.blinkHold = 90.0f;
    return background;
}

// Runs updates until the accumulated time reaches the span. With the default 0.25 s step, 12 s is
// 48 updates; a span that is not a multiple of the step takes one more update.
void Advance(TBoardBackground& background, float seconds, float step = 0.25f) {
    for (float t = 0.0f; t < seconds; t += step)
        background.Update(step);
}

} // namespace

TEST(BoardBackgroundTest, TheFirstPairIsShownAtOnceAndNotCrossFaded) {
    TBoardBackground background = Started();
    EXPECT_EQ(background.state, TBoardBackground::kSlotA);
    EXPECT_EQ(background.loadIndex, 1);
    Advance(background, 12.0f);
    EXPECT_EQ(background.state, TBoardBackground::kSlotA);
    EXPECT_EQ(background.backA.alpha, 1.0f);
    EXPECT_EQ(background.backB.alpha, 0.0f);
}

TEST(BoardBackgroundTest, TheSecondPairCrossFadesOverTenSecondsOnceArmed) {
    TBoardBackground background = Started();
    background.SetPictures("", "");
    // Each call to SetPictures flips the load slot: it is 1 after the first call in Started and 0
    // after this second one.
    EXPECT_EQ(background.loadIndex, 0);
    Advance(background, 3.0f); // the banner and the appearing: the old picture stays
    EXPECT_EQ(background.backA.alpha, 1.0f);
    EXPECT_EQ(background.backB.alpha, 0.0f);
    background.crossFadeArmed = true;
    // A zero-length update is enough to consume the armed flag. It switches to slot B with the
    // timer at -10 s, so five seconds later each alpha stands halfway.
    background.Update(0.0f);
    EXPECT_FALSE(background.crossFadeArmed);
    EXPECT_EQ(background.state, TBoardBackground::kSlotB);
    EXPECT_EQ(background.slotTimer, -10.0f);
    Advance(background, 5.0f);
    EXPECT_NEAR(background.backB.alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(background.backA.alpha, 0.5f, 1e-5f);
    Advance(background, 5.0f);
    EXPECT_EQ(background.backB.alpha, 1.0f);
    EXPECT_EQ(background.backA.alpha, 0.0f);
    EXPECT_NEAR(background.slotTimer, 0.0f, 1e-4f);
}

TEST(BoardBackgroundTest, TheHeroFadesInAtSixtySecondsAndOutNinetySecondsLater) {
    TBoardBackground background = Started();
    // In steps of 0.25 s the fade-in starts at 59.5 s, the first update inside
    // the window, and each fade advances on the update that starts it.
    const struct {
        float until; // slot timer after the run
        float alpha;
    } cases[] = {{59.25f, 0.0f},   {65.0f, 0.575f},  {70.0f, 1.0f},  {149.25f, 1.0f},
                 {150.0f, 0.925f}, {155.0f, 0.425f}, {160.0f, 0.0f}, {400.0f, 0.0f}};
    // Now follows the slot timer, so each case only advances by the difference. For example, 65 -
    // 59.25 = 5.75 s, which is 23 steps.
    float now = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.until);
        Advance(background, c.until - now);
        now = c.until;
        EXPECT_NEAR(background.heroA.alpha, c.alpha, 2e-3f);
        EXPECT_EQ(background.heroB.alpha, 0.0f);
    }
}

TEST(BoardBackgroundTest, AJumpOverTheBlinkWindowOrAClearBlinkFlagSkipsTheHero) {
    const struct {
        const char* name;
        float first, second;
        bool blink;
        bool fades;
    } cases[] = {{"59.4 then 60.6", 59.4f, 1.2f, true, false},
                 {"59.4 then 59.6", 59.4f, 0.2f, true, true},
                 {"60.5 exactly", 60.5f, 0.0f, true, true},
                 {"blink clear", 59.75f, 0.5f, false, false}};
    // The second update lands where the case says. From 59.4, a step of 1.2 reaches 60.6 in one
    // update and steps over the window. Steps landing at 59.6 or exactly at 60.5 fall inside it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBoardBackground background = Started();
        background.blink = c.blink;
        background.Update(c.first);
        background.Update(c.second);
        background.Update(1.0f);
        EXPECT_EQ(background.heroA.alpha > 0.0f, c.fades);
        // Two 100 s updates carry the timer well past the hold. A pair whose hero never showed
        // must not show it later.
        background.Update(100.0f);
        background.Update(100.0f);
        if (!c.fades) {
            EXPECT_EQ(background.heroA.alpha, 0.0f) << "once per pair";
        }
    }
}
