/*
 * Checks the crossed-lines variant, where a move is two matching pairs whose centre-to-centre
 * segments cross. Clicks mark tiles in marked1, marked2 and selected until a fourth tile completes
 * a move, which is removed as one undo entry of four records. CrossTest, FindCrossingQuads, the
 * deal and the line drawers are also tested directly. Place overwrites tile centres so geometry
 * cases do not depend on the grid. Collected sorts CollectMatching's output so order does not
 * matter.
 */
#include "game/layout/layoutcrossedlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "game/ui/uiinfoholder.h"
#include "tests/game/layout/layoutvariantfixture.h"
#include "tests/support/recordingtexture.h"

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Faces 1-44 are ordinary, face 45 is pair-only and face 46 a swap bonus.
// The first four tiles stand at the corners of a rectangle: 0 top left,
// 1 top right, 2 bottom left, 3 bottom right.
class LayoutCrossedLinesTest : public LayoutVariantFixture<LayoutCrossedLines_t> {
protected:
    // Entry 44 (Entry(6)) is face 45, and entry 45 (Entry(1)) is face 46, the bonus face used
    // later.
    static constexpr int32_t kPairOnlyFace = 45;

    void SetUp() override {
        LayoutVariantFixture::SetUp();
        std::vector<TileInfo> entries(44, Entry(0));
        entries.push_back(Entry(6));
        entries.push_back(Entry(1));
        UseTileset(entries);
    }
    static std::vector<std::string> Corners() {
        // Rows and columns 0 and 8: tiles 0 and 3 lie on one diagonal, tiles 1 and 2 on the other.
        return {"0;0;0;1;0", "0;0;8;1;0", "0;8;0;1;0", "0;8;8;1;0"};
    }
    // Puts tile i's centre at the point.
    void Place(const std::vector<std::pair<float, float>>& points) {
        // Only the first points.size() tiles are moved; the rest keep their loaded centres.
        for (size_t i = 0; i < points.size(); ++i) {
            layout.Tile(int32_t(i)).centreX = points[i].first;
            layout.Tile(int32_t(i)).centreY = points[i].second;
        }
    }
    std::vector<int32_t> Collected() {
        std::vector<int32_t> list;
        layout.CollectMatching(list);
        std::sort(list.begin(), list.end());
        return list;
    }
    bool AnyPresent() const {
        for (int32_t tile = 0; tile < layout.itemCount; ++tile)
            if (layout.Tile(tile).present) return true;
        return false;
    }
};

// Each case is also run with the segments swapped, so the result must not depend on argument
// order. Touching ends count as crossing, but collinear overlap does not. An end at 9.9 stops
// short of the line at x = 10.
TEST_F(LayoutCrossedLinesTest, SegmentsCrossWhenTheyMeetTouchingIncluded) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> points; // P, Q, R, S
        bool cross;
    };
    const Case cases[] = {
        {"diagonals of a square", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true},
        {"opposite sides", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, false},
        {"an end on the other line", {{0, 0}, {10, 0}, {5, 0}, {5, 10}}, true},
        {"ends on one point", {{0, 0}, {10, 10}, {10, 10}, {20, 0}}, true},
        {"collinear and overlapping", {{0, 0}, {10, 0}, {5, 0}, {20, 0}}, false},
        {"apart", {{0, 0}, {10, 0}, {20, -5}, {20, 5}}, false},
        {"just short after truncation", {{0, 0}, {9.9f, 0}, {10, -5}, {10, 5}}, false},
    };
    Load(FreeTiles(4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(c.points);
        EXPECT_EQ(layout.CrossTest(0, 1, 2, 3), c.cross);
        EXPECT_EQ(layout.CrossTest(2, 3, 0, 1), c.cross);
    }
    Place({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    // Tiles 0-1 and 1-2 do meet at tile 1, yet sharing a tile rules them out.
    EXPECT_FALSE(layout.CrossTest(0, 1, 1, 2)) << "a tile in common";
}

// Faces 5, 7, 7, 5 put the pairs on the diagonals, which cross: one move of two pairs. After each
// click, CollectMatching lists the tiles that can still complete it. The fourth click removes all
// four and clears both marks, and one Undo restores them.
TEST_F(LayoutCrossedLinesTest, FourClicksOnCrossingPairsTakeAllFour) {
    Load(Corners(), {5, 7, 7, 5});
    ASSERT_EQ(layout.pairs.size(), 1u);
    ASSERT_EQ(layout.pairs[0].size(), 2u);
    EXPECT_TRUE(Click(0));
    EXPECT_EQ(Collected(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(Click(3));
    EXPECT_EQ(Collected(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Click(1));
    EXPECT_EQ(Collected(), (std::vector<int32_t>{2}));
    EXPECT_TRUE(layout.IsSelected(0) && layout.IsSelected(3) && layout.IsSelected(1));
    EXPECT_FALSE(layout.IsSelected(2));
    EXPECT_EQ(listener.lines,
              (std::vector<std::string>{"TileSelected 0", "TileSelected 3", "TileSelected 1"}));
    EXPECT_TRUE(Click(2));
    EXPECT_FALSE(AnyPresent());
    EXPECT_EQ(layout.marked1, -1);
    EXPECT_EQ(layout.marked2, -1);
    ASSERT_EQ(layout.undoHistory.size(), 1u);
    EXPECT_EQ(layout.undoHistory[0].size(), 4u);
    layout.Undo();
    for (int32_t tile = 0; tile < 4; ++tile)
        EXPECT_TRUE(layout.Tile(tile).present) << tile;
}

// Both pairs match, but 0-1 and 2-3 are parallel sides, so NoMoves holds. The fourth click gives
// PairMismatch and starts a new mark, and all four tiles stay.
TEST_F(LayoutCrossedLinesTest, PairsWhoseLinesDoNotCrossAreNoMove) {
    Load(Corners(), {5, 5, 7, 7});
    EXPECT_TRUE(layout.NoMoves()) << "two removable pairs, on opposite sides";
    Click(0);
    Click(1);
    Click(2);
    listener.lines.clear();
    EXPECT_TRUE(Click(3));
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"PairMismatch", "TileSelected 3"}));
    EXPECT_EQ(layout.marked1, 3) << "the fourth tile starts a new mark";
    EXPECT_EQ(layout.marked2, -1);
    EXPECT_EQ(layout.selected, -1);
    EXPECT_EQ(layout.presentCount, 4);
}

// Tile 1 shows 7 and tile 0 shows 5, so the second click moves the mark instead of pairing.
TEST_F(LayoutCrossedLinesTest, ASecondClickThatDoesNotMatchReplacesTheMark) {
    Load(Corners(), {5, 7, 7, 5});
    Click(0);
    Click(1);
    EXPECT_EQ(layout.marked1, 1);
    EXPECT_EQ(layout.marked2, -1);
    EXPECT_FALSE(layout.IsSelected(0));
}

// Two pair-only tiles are removed as soon as they pair, without a crossing second pair. Tile 2
// stays, and the undo entry holds two records, not four.
TEST_F(LayoutCrossedLinesTest, APairOnlyPairGoesAloneAndCountsOnce) {
    Load({"0;0;0;7;0", "0;0;8;7;0", "0;8;0;1;0"}, {kPairOnlyFace, kPairOnlyFace, 5});
    Click(0);
    EXPECT_TRUE(Click(1));
    EXPECT_FALSE(layout.Tile(0).present);
    EXPECT_FALSE(layout.Tile(1).present);
    EXPECT_TRUE(layout.Tile(2).present);
    EXPECT_EQ(layout.marked1, -1);
    ASSERT_EQ(layout.undoHistory.size(), 1u);
    EXPECT_EQ(layout.undoHistory[0].size(), 2u) << "each tile recorded, and scored, once";
}

// The bonus click returns false, drops the existing mark on tile 0 and enters swap mode with
// bonusTile 1.
TEST_F(LayoutCrossedLinesTest, ABonusTileStartsItsModeAndClearsTheMarks) {
    Load({"0;0;0;1;0", "0;0;8;2;0", "0;8;0;1;0"}, {5, 46, 5});
    Click(0);
    EXPECT_FALSE(Click(1));
    EXPECT_EQ(layout.marked1, -1);
    EXPECT_EQ(layout.bonusMode, 1);
    EXPECT_EQ(layout.bonusTile, 1);
}

// Tiles 0-3 form a square and tile 4 is far away. Of the ways to pair 0-3, only the diagonals
// {0,3} and {1,2} cross. Unused tiles are appended to leftover after what it already held (99).
// Three tiles cannot form a quad, so all three go to leftover.
TEST_F(LayoutCrossedLinesTest, FindingQuadsTakesTheFirstCrossingSplit) {
    Load(FreeTiles(5));
    Place({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {50, 50}});
    std::vector<int32_t> leftover = {99};
    const auto found = layout.FindCrossingQuads({0, 1, 2, 3, 4}, leftover);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (LayoutCrossedLines_t::DoublePair{{0, 3}, {1, 2}}));
    EXPECT_EQ(leftover, (std::vector<int32_t>{99, 4}));
    leftover.clear();
    EXPECT_TRUE(layout.FindCrossingQuads({0, 1, 3}, leftover).empty());
    EXPECT_EQ(leftover, (std::vector<int32_t>{0, 1, 3}));
}

// With seed 3, the deal's one move must have equal faces within each pair and crossing segments,
// and all four tiles count as removable.
TEST_F(LayoutCrossedLinesTest, TheDealGivesCrossingPairsTheirFaces) {
    Load(Corners());
    KS50::SeedRand(3);
    layout.Deal(true);
    ASSERT_EQ(layout.pairs.size(), 1u);
    const Pairs& move = layout.pairs[0];
    ASSERT_EQ(move.size(), 2u);
    for (const auto& [a, b] : move)
        EXPECT_EQ(layout.Tile(a).face, layout.Tile(b).face);
    EXPECT_TRUE(layout.CrossTest(move[0].first, move[0].second, move[1].first, move[1].second));
    EXPECT_EQ(layout.removableCount, 4);
}

// Every texture request returns the same 32x12 strip, so any draw shows up in strip->draws.
// texture is static so the captureless lambdas can reach it. The UI file describes layline1 and
// layline1red but not the pending drawer. The constructor stops at that missing description, which
// leaves kMarkedRed at width 0 though it is described.
TEST_F(LayoutCrossedLinesTest, TheDrawersAreSetUpUntilTheFirstDescriptionMissing) {
    auto strip = std::make_shared<testsupport::RecordingTexture>(32, 12);
    static KS50::TTextureRef texture;
    texture = strip;
    TImageTextureMakers makers;
    makers.get = [](const KS50::KString&) { return texture; };
    makers.getWithMask = [](const KS50::KString&, const KS50::KString&) { return texture; };
    SetImageTextureMakers(makers);
    folder.Write("lines.xml", R"(<ui><object name="layline1" type="rect" rect="0.0.16.12"
        param="a"/><object name="layline1red" type="rect" rect="0.0.16.12" param="c"/></ui>)");
    InterfaceInfo.LoadFile(KS50::KString(("::" + (folder / "lines.xml")).c_str()));
    {
        LayoutCrossedLines_t crossed;
        EXPECT_EQ(crossed.lines[LayoutCrossedLines_t::kMarked].middle.width, 16);
        EXPECT_EQ(crossed.lines[LayoutCrossedLines_t::kPending].middle.width, 0);
        EXPECT_EQ(crossed.lines[LayoutCrossedLines_t::kMarkedRed].middle.width, 0)
            << "looked up no further";
        crossed.layoutListener = &listener;
        // Tiles 0 and 3 (face 5) are marked and tile 1 (face 7) is selected. Hovering 0 completes
        // no crossing pair, so both lines are red and draw nothing with width 0. Hovering 2 pairs
        // with 1 across 0-3, so the marked line draws.
        LoadTileLines(crossed, folder, Corners(), {5, 7, 7, 5});
        crossed.marked1 = 0;
        crossed.marked2 = 3;
        crossed.selected = 1;
        crossed.hoveredTile = 0;
        crossed.DrawSelf();
        EXPECT_TRUE(strip->draws.empty()) << "not a move: both lines red, and those draw nothing";
        crossed.hoveredTile = 2;
        crossed.DrawSelf();
        EXPECT_FALSE(strip->draws.empty()) << "a move: the marked line in its own colour";
    }
    // Restoring the makers and releasing the strip keeps them out of later tests.
    SetImageTextureMakers(TImageTextureMakers());
    texture.reset();
}

} // namespace
