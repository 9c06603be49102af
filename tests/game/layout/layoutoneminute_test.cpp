/*
 * Tests LayoutOneMinute_t's clock, which counts up to a 60-second limit. Each removed pair takes 3
 * s off it, with 0 as the floor, and a pair-only pair does the same. Undo does not give the time
 * back, and removals made by the remover leave the clock alone.
 */
#include <gtest/gtest.h>

#include "game/layout/layoutoneminute.h"
#include "tests/game/layout/layoutvariantfixture.h"

namespace {

// Faces 1-4 ordinary, 5 the pair-only tile (type 6), 6 the remover (type 4).
class LayoutOneMinuteTest : public LayoutVariantFixture<LayoutOneMinute_t> {
protected:
    void SetUp() override {
        LayoutVariantFixture::SetUp();
        UseTileset({Entry(0), Entry(0), Entry(0), Entry(0), Entry(6), Entry(4)});
    }
};

TEST_F(LayoutOneMinuteTest, TimeIsUpFromSixtySeconds) {
    const std::pair<float, bool> cases[] = {
        {0.0f, false}, {59.9f, false}, {60.0f, true}, {75.0f, true}};
    for (const auto& [clock, up] : cases) {
        layout.clock = clock;
        EXPECT_EQ(layout.TimeIsUp(), up) << clock;
    }
}

TEST_F(LayoutOneMinuteTest, ARemovedPairTakesThreeSecondsOffTheClockNotBelowZero) {
    // 10 s becomes 7 s; 2 s stops at 0 instead of -1; 3 s reaches exactly 0.
    const std::pair<float, float> cases[] = {{10.0f, 7.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}};
    for (const auto& [before, after] : cases) {
        Load(FreeTiles(2), {1, 1});
        layout.clock = before;
        ASSERT_TRUE(RemovePair(0, 1));
        EXPECT_FLOAT_EQ(layout.clock, after) << before;
    }
}

TEST_F(LayoutOneMinuteTest, APairOnlyPairWindsTheClockBackAndUndoDoesNotGiveTheTimeBack) {
    // Two pair-only tiles (line type 7) and two ordinary ones.
    Load({"0;0;0;7;0", "0;0;4;7;0", "0;0;8;1;0", "0;0;12;1;0"}, {5, 5, 2, 2});
    layout.clock = 20.0f;
    ASSERT_TRUE(RemovePair(0, 1));
    EXPECT_FLOAT_EQ(layout.clock, 17.0f);
    layout.Undo();
    EXPECT_TRUE(layout.Tile(0).present);
    // Undo brings the tiles back, but the 3 s taken off are not added again.
    EXPECT_FLOAT_EQ(layout.clock, 17.0f);
}

TEST_F(LayoutOneMinuteTest, ARemoverRemovalLeavesTheClock) {
    // The remover (line type 5) and three tiles of face 3.
    Load({"0;0;0;5;0", "0;0;4;1;0", "0;0;8;1;0", "0;0;12;1;0"}, {0, 3, 3, 3});
    layout.clock = 30.0f;
    EXPECT_FALSE(Click(0));
    ASSERT_EQ(layout.bonusMode, 3);
    EXPECT_TRUE(Click(1));
    ASSERT_EQ(layout.removerList.size(), 3u);
    // The loop runs over a copy, so it does not depend on removerList staying the same while tiles
    // are removed.
    for (int32_t tile : std::vector<int32_t>(layout.removerList))
        layout.RemoveTile(tile, UndoRecord::kRemoved, true, true);
    layout.OnRemoverDone();
    EXPECT_EQ(layout.presentCount, 0);
    // All three tiles and the remover are gone, and the clock still shows 30 s.
    EXPECT_FLOAT_EQ(layout.clock, 30.0f);
}

} // namespace
