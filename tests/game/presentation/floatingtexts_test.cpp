// The board's floating numbers.

#include <gtest/gtest.h>

#include <string>

#include "game/presentation/bonustext.h"
#include "game/presentation/fonttable.h"
#include "game/presentation/scoreeffect2.h"
#include "game/ui/simpletextimage.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/game/ui/fixedfont.h"

namespace {

// Builds the top byte the way the draw colour carries alpha: alpha times 255 truncated, then
// shifted. For example, 0.5 gives 127, which is 0x7F000000.
uint32_t AlphaByte(float alpha) {
    return uint32_t(int32_t(alpha * 255.0f)) << 24;
}

// Loads the real default and numbers descriptors over 256 by 256 pictures. A bonus text takes the
// default font and a score takes numbers; both are left aligned (-1) and as high as their font's
// ascent.
TEST(FloatingTextsTest, TextsShowTheirValueLeftAlignedInTheirFontAsHighAsItsAscent) {
    fonttest::PictureScope pictures;
    const std::string folder = "::" QX_SOURCE_DIR "/assets/fonts/";
    // The descriptors measure their pages.
    for (const char* id : {"default", "numbers"})
        pictures.Add(folder + id + "page", 256, 256);
    TFontTable* fonts = TFontTable::Instance();
    TMyFont* standard = fonts->AddFont("default", folder + "default.txt");
    TMyFont* numbers = fonts->AddFont("numbers", folder + "numbers.txt");
    ASSERT_GT(standard->GetAscent(), 0);

    TBonusText bonus(-30, 10, 20);
    EXPECT_EQ(bonus.text->GetFont(), standard);
    EXPECT_EQ(bonus.text->GetText(), u"-30");
    EXPECT_EQ(bonus.text->GetHeight(), standard->GetAscent());
    EXPECT_EQ(bonus.text->m_alignment, -1);

    TScoreEffect2 score(ScoreRecord{15, 30, 40});
    EXPECT_EQ(score.text->GetFont(), numbers);
    EXPECT_EQ(score.text->GetText(), u"15");
    EXPECT_EQ(score.text->GetHeight(), numbers->GetAscent());
    EXPECT_EQ(score.text->m_alignment, -1);
    // Destroy empties the shared table, so later tests do not find these fonts.
    fonts->Destroy();
}

TEST(FloatingTextsTest, BonusTextFadesInHoldsThenRisesAwayOverOnePointThreeSeconds) {
    TBonusText bonus(10, 100, 200);
    uitest::FixedFont font;
    bonus.text->m_font = &font;
    bonus.text->SetHeight(font.GetAscent());
    // Steps of 0.1 s: 3 fading in, 7 holding, 3 rising.
    const struct {
        int32_t phase;
        float alpha;
        float y;
    } after[] = {
        {0, 1.0f / 3, 200.0f}, {0, 2.0f / 3, 200.0f}, {1, 1.0f, 200.0f},     {1, 1.0f, 200.0f},
        {1, 1.0f, 200.0f},     {1, 1.0f, 200.0f},     {1, 1.0f, 200.0f},     {1, 1.0f, 200.0f},
        {1, 1.0f, 200.0f},     {2, 1.0f, 200.0f},     {2, 2.0f / 3, 199.5f}, {2, 1.0f / 3, 199.0f},
    };
    // Alpha climbs a third per step for three steps and holds at 1 through step 9. Phase 2 begins
    // on step 10, and then each step drops alpha by a third and raises y by 0.5.
    for (size_t step = 0; step < std::size(after); ++step) {
        SCOPED_TRACE(step + 1);
        EXPECT_FALSE(bonus.Update(0.1f));
        EXPECT_EQ(bonus.phase, after[step].phase);
        EXPECT_NEAR(bonus.alphaTween.value, after[step].alpha, 1e-5f);
        EXPECT_NEAR(bonus.y, after[step].y, 1e-4f);
    }
    font.draws.clear();
    bonus.Draw();
    ASSERT_EQ(font.draws.size(), 1u);
    EXPECT_EQ(font.draws[0].x, 100);
    EXPECT_EQ(font.draws[0].text, u"10");
    // Draw passes the current alpha in the colour's top byte, at the text's own x.
    EXPECT_EQ(font.draws[0].argb & 0xFF000000u, AlphaByte(bonus.alphaTween.value));
    // The 13th update ends the effect, and it still moves once more, to 198.5.
    EXPECT_TRUE(bonus.Update(0.1f));
    EXPECT_NEAR(bonus.y, 198.5f, 1e-4f) << "1.5 pixels up";
}

TEST(FloatingTextsTest, ScoreRisesHalfAPixelEachUpdateWhateverTheTime) {
    // The rise ignores dt: ten updates of zero time move y from 60 to 55 and leave alpha at 1.
    TScoreEffect2 still(ScoreRecord{5, 50, 60});
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(still.Update(0.0f));
    EXPECT_FLOAT_EQ(still.y, 55.0f);
    EXPECT_EQ(still.alpha, 1.0f);

    TScoreEffect2 score(ScoreRecord{5, 50, 60});
    uitest::FixedFont font;
    score.text->m_font = &font;
    // Steps of 1/8 s: full alpha until 0.4 s have passed, then 25 updates of fading.
    for (int step = 1; step <= 3; ++step) {
        EXPECT_FALSE(score.Update(0.125f));
        EXPECT_EQ(score.alpha, 1.0f) << step;
    }
    // Three full-alpha steps have already run; the loop counts the rest until Update reports
    // finished.
    int step = 3;
    while (!score.Update(0.125f)) {
        ++step;
        ASSERT_LT(step, 100);
    }
    ++step;
    // Finishing on update 28 puts y at 60 - 0.5 * 28 = 46.
    EXPECT_EQ(step, 3 + 25);
    EXPECT_EQ(score.alpha, 0.0f);
    EXPECT_FLOAT_EQ(score.y, 60.0f - 0.5f * 28);
    score.Draw();
    // Once finished, Draw draws nothing.
    EXPECT_TRUE(font.draws.empty()) << "nothing once finished";
}

TEST(FloatingTextsTest, ScoreDrawsItsDigitsAtItsPlaceWithItsAlpha) {
    // Five updates of 0.125 s pass the 0.4 s hold, so the drawn alpha is partly faded.
    TScoreEffect2 score(ScoreRecord{25, 50, 60});
    uitest::FixedFont font;
    score.text->m_font = &font;
    for (int i = 0; i < 5; ++i)
        score.Update(0.125f);
    score.Draw();
    ASSERT_EQ(font.draws.size(), 1u);
    EXPECT_EQ(font.draws[0].x, 50);
    EXPECT_EQ(font.draws[0].text, u"25");
    EXPECT_EQ(font.draws[0].argb & 0xFF000000u, AlphaByte(score.alpha));
}

} // namespace
