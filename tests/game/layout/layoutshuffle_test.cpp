/*
 * Checks the behaviour that Update drives over time: the fade-in, the shuffle with its single deal
 * at the midpoint, whether a shuffle shows on covered tiles, the end of the time-bonus period, and
 * the animation objects. ShuffleLayout is both the layout and its own listener: it counts every
 * Deal call and records the shuffle's middle and finished calls, so a test can see when the deal
 * happened relative to them. Tests set public state fields directly and then call Update, rather
 * than playing moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "game/layout/layout.h"
#include "game/layout/tilesets.h"
#include "tests/support/tempfolder.h"

namespace {

// Counts deals and hears the shuffle's two calls.
class ShuffleLayout : public Layout_t, public LayoutListener {
public:
    // The layout listens to itself, so the shuffle calls land in journal.
    ShuffleLayout() { layoutListener = this; }
    void Deal(bool requireMove) override {
        ++deals;
        // Counts the call and then forwards it, so the real deal still happens.
        Layout_t::Deal(requireMove);
    }
    void OnShuffleMiddle() override { journal.push_back("middle"); }
    void OnShuffleFinished() override { journal.push_back("finished"); }

    int deals = 0;
    std::vector<std::string> journal;
};

class LayoutShuffleTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        Tileset& tileset = TTilesets::All().emplace_back();
        // 42 plain entries, with no groups and no special types.
        tileset.entries.resize(42);
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(0);
    }
    void TearDown() override { TTilesets::FreeAll(); }

    void Load(const std::vector<std::string>& lines) {
        std::string xml = "<layout><info items=\"" + std::to_string(lines.size()) +
                          "\" layers=\"2\" rows=\"20\" cols=\"30\"/>";
        for (const std::string& line : lines)
            xml += "<coll i=\"" + line + "\"/>";
        folder.Write("shuffle.xml", xml + "</layout>");
        ASSERT_TRUE(layout.LoadXml("::" + (folder / "shuffle.xml")));
    }

    testsupport::TempFolder folder;
    ShuffleLayout layout;
};

} // namespace

TEST_F(LayoutShuffleTest, FadingInTakesTenUpdatesWhateverTheStepAndStopsTheClock) {
    // A tiny step and a huge one must both take exactly ten updates, so the fade advances per
    // update, not by dt.
    for (const float dt : {0.016f, 5.0f}) {
        SCOPED_TRACE(dt);
        // The same layout is reused for both steps, so the clock, alpha and state are reset each
        // time.
        layout.clock = 0.0f;
        layout.layoutAlpha = 0.0f;
        layout.fadeState = Layout_t::kFadeIn;
        for (int update = 1; update <= 10; ++update) {
            EXPECT_NE(layout.fadeState, Layout_t::kShown) << update;
            layout.Update(dt);
        }
        EXPECT_EQ(layout.fadeState, Layout_t::kShown);
        EXPECT_EQ(layout.layoutAlpha, 1.0f);
        // The clock does not advance during the fade, including on the update that finishes it,
        // and the first update after it adds dt.
        EXPECT_EQ(layout.clock, 0.0f);
        layout.Update(dt);
        EXPECT_EQ(layout.clock, dt);
    }
}

TEST_F(LayoutShuffleTest, AShuffleDealsOnceAtTheMidpointThenFinishes) {
    Load({"0;0;0;1;0", "0;0;10;1;0", "0;6;0;1;0", "0;6;10;1;0"});
    KS50::SeedRand(2);
    // The first deal gives the tiles their faces, and deals is then reset so that only the
    // shuffle's own deal is counted.
    layout.Deal(true);
    layout.deals = 0;
    layout.StartShuffle();
    EXPECT_EQ(layout.shuffleEffects.size(), 4u);
    EXPECT_NE(layout.Tile(0).effect, nullptr);
    const std::vector<std::vector<std::string>> expected = {
        {}, {}, {"middle"}, {"middle", "finished"}};
    // With steps of 0.5: nothing is reported after the first and second updates, middle comes on
    // the third and finished on the fourth.
    for (const auto& journal : expected) {
        layout.Update(0.5f);
        EXPECT_EQ(layout.journal, journal);
    }
    EXPECT_EQ(layout.deals, 1);
    // When the shuffle finishes, the effect kind goes back to 0 and the tiles lose their effects.
    EXPECT_EQ(layout.effectKind, 0);
    EXPECT_EQ(layout.Tile(0).effect, nullptr);
    EXPECT_FALSE(layout.shuffleEffects.empty()) << "kept until the next step";
    layout.Update(0.5f);
    EXPECT_TRUE(layout.shuffleEffects.empty());
    EXPECT_EQ(layout.deals, 1);
}

TEST_F(LayoutShuffleTest, AShuffleWithoutOrdinaryTilesChangesNothing) {
    Load({"0;0;0;2;0", "0;0;10;6;0"});
    const int32_t face = layout.Tile(0).face;
    // Neither tile is ordinary, so there is nothing to shuffle: no effects are made, and the next
    // update reports only finished, without dealing or changing faces.
    layout.StartShuffle();
    EXPECT_TRUE(layout.shuffleEffects.empty());
    layout.Update(0.5f);
    EXPECT_EQ(layout.deals, 0);
    EXPECT_EQ(layout.Tile(0).face, face);
    EXPECT_EQ(layout.journal, std::vector<std::string>{"finished"});
}

TEST_F(LayoutShuffleTest, CoveredTilesShowNoSwirl) {
    Load({"0;0;0;1;0", "1;0;0;1;0", "0;6;0;1;0"});
    layout.layerCount = 3; // so that layer 0 is not among the two highest
    // Tile 0 lies under tile 1, so its swirl is hidden; tile 2 on the same lower layer is
    // uncovered and shows.
    EXPECT_FALSE(layout.IsShuffleVisible(0));
    EXPECT_TRUE(layout.IsShuffleVisible(1));
    EXPECT_TRUE(layout.IsShuffleVisible(2));
}

TEST_F(LayoutShuffleTest, TheTimeBonusPeriodEnds) {
    struct Case {
        const char* what;
        float value;
        int32_t combo;
        std::vector<float> steps;
    };
    // In the first case the bonus of 30 runs out after steps of 10 + 10 + 11 = 31; in the second,
    // the combo is already 0 and the period ends on the first update.
    const Case cases[] = {
        {"the value runs out", 30.0f, 2, {10.0f, 10.0f, 11.0f}},
        {"the combo ends first", 30.0f, 0, {1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout.timeBonus = c.value;
        layout.timeBonusGiven = true;
        layout.comboCounter = c.combo;
        // Both cases finish with no period running and the combo counter at 0.
        for (float step : c.steps)
            layout.Update(step);
        EXPECT_FALSE(layout.timeBonusGiven);
        EXPECT_EQ(layout.comboCounter, 0);
    }
    // With no period running, Update leaves the combo and the bonus value as they were.
    layout.timeBonus = 0.0f;
    layout.timeBonusGiven = false;
    layout.comboCounter = 3;
    layout.Update(1.0f);
    EXPECT_EQ(layout.comboCounter, 3) << "no period running: nothing changes";
    EXPECT_EQ(layout.timeBonus, 0.0f);
}

TEST_F(LayoutShuffleTest, EachUpdateStepsTheFirstAnimationObjectOnly) {
    for (AnimObject2& anim : layout.animObjects) {
        anim.frames = {4, 5};
        anim.frameDelays = {1, 1};
        anim.Reset();
    }
    // Two updates step animObjects[0] by one tick each, and animObjects[1] stays at zero.
    layout.Update(0.016f);
    layout.Update(0.016f);
    EXPECT_EQ(layout.animObjects[0].totalTicks, 2);
    EXPECT_EQ(layout.animObjects[1].totalTicks, 0);
}
