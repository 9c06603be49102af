/*
 * Drives TLevelCompleteWindow at a fixed 0.01 s frame and checks its sequence: the score counts up
 * to its value, then each earned star appears with a sound, then an optional new-best badge
 * settles in. Each dialog is built from a six-entry array whose first entry is the score, fifth
 * the star count and sixth the new-best flag. The helpers advance dialogs by whole frames and read
 * labels by child name. Further tests check the totals labels filled from TRewardConnector, how
 * those labels sit in their two boxes, and the TLevelNameWindow banner.
 */
#include "game/ui/levelcompletewindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/levelnamewindow.h"
#include "game/ui/simpletextimage.h"
#include "tests/game/ui/screenfixture.h"

namespace {

// Every Update here uses this step, so 100 frames make a simulated second and timing checks allow
// a frame or two of slack.
constexpr float kFrame = 0.01f;

class LevelCompleteWindowTest : public screentest::ScreenFixture {
protected:
    // The dialog for the score, stars and new-best flag, flown in: its
    // first counting frame has run.
    std::unique_ptr<TLevelCompleteWindow> Arrived(int32_t score, int32_t stars, bool newBest) {
        // Only entries 0, 4 and 5 vary; the middle three stay zero in every test.
        auto dialog = std::make_unique<TLevelCompleteWindow>(
            nullptr, std::array<int32_t, 6>{score, 0, 0, 0, stars, newBest ? 1 : 0});
        dialog->Show();
        // The cap of 1000 frames bounds the wait to 10 simulated seconds, so a dialog stuck in
        // kWaiting still returns and the expectations fail instead of hanging.
        for (int i = 0; i < 1000 && dialog->m_countState == TLevelCompleteWindow::kWaiting; ++i)
            dialog->Update(kFrame);
        return dialog;
    }
    static std::u16string Text(const TLevelCompleteWindow& dialog, const char* name) {
        const auto* label = dynamic_cast<const TSimpleTextImage*>(dialog.FindChild(name));
        // A missing child, or one that is not a text image, reads as "(none)", so a failed
        // expectation shows what was found.
        return label ? label->GetText() : u"(none)";
    }
    static void Run(TLevelCompleteWindow& dialog, float seconds) {
        // Runs about seconds / kFrame frames; the float sum can add one more frame, which the
        // callers' tolerances absorb.
        for (float t = 0.0f; t < seconds; t += kFrame)
            dialog.Update(kFrame);
    }
    // Frames until the dialog leaves its state, at most `limit` seconds.
    static float RunWhile(TLevelCompleteWindow& dialog, int32_t state, float limit) {
        float seconds = 0.0f;
        // The limit also stops the loop, so a state that never ends cannot stall the test; the
        // return is the simulated time spent.
        while (dialog.m_countState == state && seconds < limit) {
            dialog.Update(kFrame);
            seconds += kFrame;
        }
        return seconds;
    }
};

TEST_F(LevelCompleteWindowTest, TheScoreCountsUpInSteps) {
    {
        auto dialog = Arrived(40, 1, false);
        EXPECT_EQ(dialog->m_shownScore, 40) << "a step of 100, clamped to the score";
        EXPECT_EQ(Text(*dialog, "lvlscore"), u"40");
        EXPECT_EQ(dialog->m_countState, TLevelCompleteWindow::kGivingStars);
    }
    auto dialog = Arrived(12345, 1, false);
    // After the first counting frame the shown score equals one step; the next frame adds another,
    // 164 + 164 = 328.
    EXPECT_EQ(dialog->m_scoreStep, 164);
    EXPECT_EQ(dialog->m_shownScore, 164);
    dialog->Update(kFrame);
    EXPECT_EQ(dialog->m_shownScore, 328);
    // The final value is exact, so the last step is clamped to the score, as in the 40 case, and
    // the label groups thousands with commas.
    RunWhile(*dialog, TLevelCompleteWindow::kCounting, 5.0f);
    EXPECT_EQ(dialog->m_shownScore, 12345);
    EXPECT_EQ(Text(*dialog, "lvlscore"), u"12,345");
}

TEST_F(LevelCompleteWindowTest, TheAnimationObjectRunsFromItsStartWhenTheCountEnds) {
    auto dialog = Arrived(12345, 1, false);
    // The animation is idle during the count and starts only once kCounting has ended.
    EXPECT_FALSE(dialog->m_animObject.IsRunning());
    RunWhile(*dialog, TLevelCompleteWindow::kCounting, 5.0f);
    EXPECT_TRUE(dialog->m_animObject.IsRunning());
}

TEST_F(LevelCompleteWindowTest, EarnedStarsComeHalfASecondApartEachWithItsSound) {
    auto dialog = Arrived(40, 3, false);
    std::vector<float> times;
    float clock = 0.0f;
    // Each change is stamped with the clock from the start of the frame that made it, so a star is
    // seen up to one frame late; the 0.02 tolerance covers that.
    for (int32_t shown = 0; clock < 3.0f; clock += kFrame) {
        dialog->Update(kFrame);
        if (dialog->m_starsShown != shown) times.push_back(clock);
        shown = dialog->m_starsShown;
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.5f, 0.02f);
    EXPECT_NEAR(times[1] - times[0], 0.5f, 0.02f);
    EXPECT_NEAR(times[2] - times[1], 0.5f, 0.02f);
    // The fixture's sound recorder must hold one "gotstar" play per earned star.
    EXPECT_EQ(std::count(sounds->plays.begin(), sounds->plays.end(), "gotstar"), 3);
    EXPECT_EQ(dialog->m_countState, TLevelCompleteWindow::kDone);
}

TEST_F(LevelCompleteWindowTest, OnlyTheEarnedStarsTurnGoldAndTheBadgeNeedsOne) {
    // With no star earned the dialog never reaches kDone and the badge stays hidden even with a
    // new best.
    const struct {
        int32_t stars;
        bool newBest;
        int32_t state;
        bool badge;
    } cases[] = {{2, false, TLevelCompleteWindow::kDone, false},
                 {2, true, TLevelCompleteWindow::kDone, true},
                 {0, true, TLevelCompleteWindow::kGivingStars, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, new best " << c.newBest);
        auto dialog = Arrived(40, c.stars, c.newBest);
        // Passing the current state runs until it changes, whatever it is; the extra second then
        // lets every star and the badge appear.
        RunWhile(*dialog, dialog->m_countState, 3.0f);
        Run(*dialog, 1.0f);
        EXPECT_EQ(dialog->m_countState, c.state);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(dialog->m_goldStars[size_t(i)].visible, i < c.stars) << "star " << i;
        EXPECT_EQ(dialog->m_badge.visible, c.badge);
    }
}

TEST_F(LevelCompleteWindowTest, TheBadgeSettlesFromOneAndAThirdOverASecond) {
    auto dialog = Arrived(40, 1, true);
    // Stops on the frame the badge appears, while its scale is still at its starting 1.3.
    RunWhile(*dialog, TLevelCompleteWindow::kGivingStars, 2.0f);
    ASSERT_TRUE(dialog->m_badge.visible);
    EXPECT_NEAR(dialog->m_badge.scaleX, 1.3f, 0.01f);
    Run(*dialog, 0.5f);
    // After half a second 1.15 lies midway between 1.3 and 1.0.
    EXPECT_NEAR(dialog->m_badge.scaleY, 1.15f, 0.02f);
    Run(*dialog, 0.6f);
    // After 1.1 s in all the scale has settled at exactly 1.0.
    EXPECT_FLOAT_EQ(dialog->m_badge.scaleX, 1.0f);
}

TEST_F(LevelCompleteWindowTest, TheTotalsAreShownBesideTheirNames) {
    // The stage list holds one entry, 144; against it 2 rated levels show as 1 under the
    // percentage label.
    SetStages({144});
    TRewardConnector& totals = TRewardConnector::Instance();
    totals.m_totalScore = 1234567;
    totals.m_threeStarLevels = 4;
    totals.m_ratedLevels = 2;
    totals.m_removedTiles = 300;
    totals.m_noHintCount = 5;
    totals.m_noShuffleCount = 6;
    // No Show or Update runs, so building the dialog alone fills these labels from
    // TRewardConnector.
    TLevelCompleteWindow dialog(nullptr, {100, 0, 0, 0, 1, 0});
    const std::vector<std::pair<const char*, std::u16string>> expected = {
        {"totalscoreslblvle", u"1,234,567"},
        {"lvlwith3starslblvle", u"4"},
        {"percentcompletelblvle", u"1"},
        {"removedcollslblvle", u"300"},
        {"usedhintlblvle", u"5"},
        {"usedshufflelblvle", u"6"}};
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Text(dialog, name), text) << name;
}

// In the game's own wording the hint and shuffle totals are named for what
// they count: levels finished without a hint (here, as after a first level
// played without one) and without a shuffle (as after one with a shuffle).
TEST_F(LevelCompleteWindowTest, TheHintAndShuffleTotalsAreNamedForTheLevelsWithoutThem) {
    // Loads the game's text table, so the label keys show their wording instead of the lower-cased
    // key.
    ASSERT_TRUE(TTermins::Instance()->Load("::" QX_SOURCE_DIR "/assets/termins.txt"));
    TRewardConnector& totals = TRewardConnector::Instance();
    totals.m_noHintCount = 1;
    totals.m_noShuffleCount = 0;
    TLevelCompleteWindow dialog(nullptr, {100, 0, 0, 0, 1, 0});
    const std::pair<const char*, std::u16string> expected[] = {
        {"usedhintlbl", u"Levels without a hint"},
        {"usedhintlblvle", u"1"},
        {"usedshufflelbl", u"Levels without a shuffle"},
        {"usedshufflelblvle", u"0"}};
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Text(dialog, name), text) << name;
}

// Each box holds its six labels at its own x and width, the spare height
// shared out in equal gaps below each.
TEST_F(LevelCompleteWindowTest, EachColumnSpreadsItsLabelsDownItsBox) {
    TLevelCompleteWindow dialog(nullptr, {100, 0, 0, 0, 1, 0});
    const TMyWindow* first = dialog.FindChild("totalscoreslbl");
    const TMyWindow* second = dialog.FindChild("lvlwith3starslbl");
    const TMyWindow* value = dialog.FindChild("usedshufflelblvle");
    ASSERT_TRUE(first && second && value);
    // "labelsbox1" is 56, 304, 312 by 184; six labels of 28 leave 16, gaps of 2.
    EXPECT_EQ(first->m_x, 56);
    EXPECT_EQ(first->m_y, 304);
    EXPECT_EQ(first->m_width, 312);
    EXPECT_EQ(second->m_y, 304 + 28 + 2);
    // "labelsbox2" is 384, 304, 168 by 184.
    EXPECT_EQ(value->m_x, 384);
    // The sixth label sits five steps of 28 + 2 below the top of its box.
    EXPECT_EQ(value->m_y, 304 + 5 * 30);
    EXPECT_EQ(value->m_width, 168);
}

TEST_F(LevelCompleteWindowTest, TheLevelNameBannerShowsStageLevelAndGameType) {
    TLevelNameWindow banner(nullptr);
    banner.SetLevel(2, 7, "GameSolitare");
    EXPECT_EQ(banner.m_windowId, 77);
    ASSERT_NE(banner.m_caption, nullptr);
    ASSERT_NE(banner.m_gameType, nullptr);
    // Without a text table a key reads as itself, lower-cased.
    EXPECT_EQ(banner.m_caption->GetText(), u"stage 2-level 7");
    // Only the caption's text is checked; the game type is checked by the key it holds.
    EXPECT_EQ(banner.m_gameType->m_textKey, "GameSolitare");
}

} // namespace
