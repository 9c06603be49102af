/*
 * Checks the static rules of a loaded layout: which tiles are covered, free on a side, selectable
 * or drawn, which faces match, what counts as removable or cleared, and how pairs, hints and
 * hit-testing behave. Each test writes tile lines of the form layer;row;column followed by two
 * more fields into an XML file, loads it, and sets faces separately. Two tests pin the exact
 * number of random draws: after RebuildPairs or StandardShuffle, the shared generator must stand
 * where a reference generator with the same seed stands after the expected count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "game/layout/layout.h"
#include "game/support/shuffle.h"
#include "game/layout/tilesets.h"
#include "tests/support/tempfolder.h"

namespace {

class LayoutRulesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        // 44 entries: faces 28-31 in group 1, faces 36-39 in group 2.
        Tileset& tileset = TTilesets::All().emplace_back();
        // The entry for face f is at index f - 1, so the two loops below mark entries 27 to 30 and
        // 35 to 38.
        tileset.entries.resize(44);
        for (int32_t face = 28; face <= 31; ++face)
            tileset.entries[static_cast<size_t>(face) - 1].group = 1;
        for (int32_t face = 36; face <= 39; ++face)
            tileset.entries[static_cast<size_t>(face) - 1].group = 2;
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(0);
    }
    void TearDown() override { TTilesets::FreeAll(); }

    // Loads tile lines into the layout (three layers unless told).
    void Load(const std::vector<std::string>& lines, int layers = 3) {
        // The info element comes before the coll elements, the items count equals the number of
        // lines, and the grid here is 20 rows by 30 columns.
        std::string xml = "<layout><info items=\"" + std::to_string(lines.size()) + "\" layers=\"" +
                          std::to_string(layers) + "\" rows=\"20\" cols=\"30\"/>";
        for (const std::string& line : lines)
            xml += "<coll i=\"" + line + "\"/>";
        folder.Write("l.xml", xml + "</layout>");
        // A failed load returns from Load early, and the test then carries on with whatever the
        // layout held before.
        ASSERT_TRUE(layout.LoadXml("::" + (folder / "l.xml")));
    }
    // Faces are set without RebuildPairs, so each test decides when pairs are built.
    void Faces(const std::vector<int32_t>& faces) {
        for (size_t tile = 0; tile < faces.size(); ++tile)
            layout.SetFace(static_cast<int32_t>(tile), faces[tile]);
    }

    testsupport::TempFolder folder;
    Layout_t layout;
};

} // namespace

TEST_F(LayoutRulesTest, TheTopLayerIsUncoveredAndOneCellAboveCovers) {
    Load({"0;0;0;1;0", "1;1;1;1;0", "0;4;4;1;0", "1;4;8;1;0"}, 2);
    // On the top layer of two, the answer is true for any row and column.
    EXPECT_TRUE(layout.IsUncovered(1, 5, 5)) << "top layer: the grid is not read";
    EXPECT_FALSE(layout.IsTileUncovered(0)) << "one cell of the tile above covers";
    EXPECT_TRUE(layout.IsTileUncovered(1));
    EXPECT_TRUE(layout.IsTileUncovered(2));
    // An index far past the four loaded tiles still reads as uncovered.
    EXPECT_TRUE(layout.IsTileUncovered(600)) << "beyond the item count";
}

TEST_F(LayoutRulesTest, FreeSidesAndSelection) {
    // Row 0: tiles at columns 0, 2, 4 side by side; tile 3 covers tile 0.
    Load({"0;0;0;1;0", "0;0;2;1;0", "0;0;4;1;0", "1;0;0;1;0", "0;4;10;1;0", "0;4;12;1;0",
          "0;4;38;1;0"},
         2);
    // Tile 0 has a free side at the grid's left edge, but tile 3 on the layer above covers it, so
    // it cannot be selected.
    EXPECT_TRUE(layout.IsFreeSide(0)) << "column 0, even covered";
    EXPECT_FALSE(layout.IsSelectable(0)) << "but covered";
    EXPECT_FALSE(layout.IsFreeSide(1)) << "neighbours on both sides";
    EXPECT_TRUE(layout.IsFreeSide(2));
    // Tile 2 is the last tile in row 0 and nothing lies above it, so it has a free side and can be
    // selected.
    EXPECT_TRUE(layout.IsSelectable(2));
    EXPECT_TRUE(layout.IsFreeSide(4));
    EXPECT_TRUE(layout.IsFreeSide(5));
    EXPECT_TRUE(layout.IsFreeSide(6)) << "column 40 lies outside the grid and is empty";
    EXPECT_TRUE(layout.IsGreyed(0, 0));
    EXPECT_TRUE(layout.IsGreyed(1, 1));
    EXPECT_FALSE(layout.IsGreyed(2, 2));
}

TEST_F(LayoutRulesTest, HiddenTilesAreNotDrawn) {
    std::vector<std::string> lines = {"0;2;2;1;0"};
    // Four tiles above cover rows 2-5 and columns 1-4 of layer 1: all nine cells.
    for (const char* above : {"1;2;1;1;0", "1;2;3;1;0", "1;4;1;1;0", "1;4;3;1;0"})
        lines.push_back(above);
    // Tile 5 on layer 0 gets a single cover, tile 6, which sits one column to its left, so part of
    // tile 5 stays open.
    lines.push_back("0;10;2;1;0");
    lines.push_back("1;10;1;1;0");
    Load(lines, 2);
    // All nine cells of tile 0 lie under the four tiles above it, so it is blocked and not drawn.
    EXPECT_TRUE(layout.IsBlocked(0));
    EXPECT_FALSE(layout.Tile(0).drawn);
    EXPECT_FALSE(layout.IsBlocked(5)) << "one tile above hides only part";
    EXPECT_TRUE(layout.Tile(5).drawn);
    EXPECT_FALSE(layout.IsBlocked(1)) << "top layer";
}

TEST_F(LayoutRulesTest, MatchingByFaceAndGroup) {
    struct Case {
        int32_t a, b;
        bool match;
    };
    const Case cases[] = {
        {5, 5, true},   {5, 6, false}, {28, 31, true},  {36, 39, true}, {28, 36, false},
        {31, 29, true}, {0, 0, false}, {45, 45, false}, {0, 5, false},  {44, 44, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        // Matches compares faces, not tiles: equal faces match and faces in one group match each
        // other. Faces 0 and 45 never match, even themselves, and 45 is past the 44 entries.
        EXPECT_EQ(layout.Matches(c.a, c.b, true), c.match);
    }
}

TEST_F(LayoutRulesTest, PairsNeverCrossTypes) {
    // Tiles 0 and 1 share one fourth field and tiles 2 and 3 another, and all four get face 9, so
    // only that field can keep tile 0 from pairing with tile 2.
    Load({"0;0;0;1;0", "0;0;10;1;0", "0;4;0;7;0", "0;4;10;7;0"});
    Faces({9, 9, 9, 9});
    KS50::SeedRand(5);
    layout.RebuildPairs();
    ASSERT_EQ(layout.pairs.size(), 2u);
    // Each pairs entry is a list whose first element is the tile pair, and sorting makes the check
    // independent of the random order.
    std::vector<std::pair<int32_t, int32_t>> found = {layout.pairs[0][0], layout.pairs[1][0]};
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 3}}));
    EXPECT_FALSE(layout.NoMoves());
    // CanRemovePair accepts a cross-type pair even though RebuildPairs left it out.
    EXPECT_TRUE(layout.CanRemovePair(2, 0)) << "types are not tested here";
}

TEST_F(LayoutRulesTest, RebuildPairsRepeatsForASeedAndDrawsOncePerPlace) {
    // Ten rows by ten columns on one layer gives 100 tiles that share face 3, so every two of them
    // pair up.
    std::vector<std::string> lines;
    for (int row = 0; row < 20; row += 2)
        for (int column = 0; column < 30; column += 3)
            lines.push_back("0;" + std::to_string(row) + ";" + std::to_string(column) + ";1;0");
    Load(lines, 1);
    Faces(std::vector<int32_t>(lines.size(), 3));
    KS50::SeedRand(77);
    layout.RebuildPairs();
    const auto first = layout.pairs;
    // 100 tiles give 100 * 99 / 2 = 4950 pairs.
    ASSERT_EQ(first.size(), lines.size() * (lines.size() - 1) / 2);
    // One 15-bit draw for each place from 1 to n - 1, then the generator goes on from there.
    KS50::TCrtRandom reference(77);
    // The reference makes 4949 draws, so its next value is the 4950th; the generator must match
    // it, which means RebuildPairs made exactly 4949 draws.
    for (size_t k = 1; k < first.size(); ++k)
        reference.Next();
    EXPECT_EQ(KS50::Rand(), reference.Next());
    // Reseeding with 77 must reproduce the same pair list, element for element.
    KS50::SeedRand(77);
    layout.RebuildPairs();
    EXPECT_EQ(layout.pairs, first);
}

TEST(StandardShuffleTest, WidensTheDrawBeyondFifteenBits) {
    std::vector<int32_t> list(40000);
    std::iota(list.begin(), list.end(), 0);
    KS50::SeedRand(3);
    StandardShuffle(list);
    // Places 1 to 32766 take one draw, places 32767 and up take two.
    KS50::TCrtRandom reference(3);
    for (size_t k = 1; k < list.size(); ++k) {
        reference.Next();
        // Two draws start where k + 1 reaches 32767: k runs from 32767 to 39999, which is 7233
        // places, so there are 32766 + 2 * 7233 = 47232 draws in all.
        if (k + 1 > 32767) reference.Next();
    }
    EXPECT_EQ(KS50::Rand(), reference.Next());
    // The largest value is still there after the shuffle, and seed 3 moves it off the last place.
    std::vector<int32_t> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted[39999], 39999);
    EXPECT_NE(list[39999], 39999);
}

TEST_F(LayoutRulesTest, HintsWrapAndPartnersFollowTheMoves) {
    Load({"0;0;0;1;0", "0;0;10;1;0", "0;4;0;1;0", "0;4;10;1;0"});
    Faces({1, 1, 2, 2});
    layout.RebuildPairs();
    ASSERT_EQ(layout.pairs.size(), 2u);
    // The first NextHint lands on pair 0, and each later call moves one pair forward.
    EXPECT_TRUE(layout.NextHint());
    EXPECT_EQ(layout.hintIndex, 0);
    EXPECT_TRUE(layout.NextHint());
    EXPECT_EQ(layout.hintIndex, 1);
    EXPECT_TRUE(layout.NextHint());
    EXPECT_EQ(layout.hintIndex, 0) << "wraps";
    // HintTile(false) gives the first tile of the current hint pair and HintTile(true) gives the
    // second.
    EXPECT_EQ(layout.HintTile(false), layout.pairs[0][0].first);
    EXPECT_EQ(layout.HintTile(true), layout.pairs[0][0].second);

    // Before any selection is set there is no partner; after selecting tile 3, its partner is tile
    // 2, the other face-2 tile.
    EXPECT_EQ(layout.HintPartner(), -1);
    layout.selected = 3;
    EXPECT_EQ(layout.HintPartner(), 2);
    std::vector<int32_t> matching;
    // The selected tile comes first, then its partner.
    layout.CollectMatching(matching);
    EXPECT_EQ(matching, (std::vector<int32_t>{3, 2}));

    // Clearing the pair list directly is enough to make NextHint fail and NoMoves report true.
    layout.pairs.clear();
    EXPECT_FALSE(layout.NextHint());
    EXPECT_TRUE(layout.NoMoves());
}

TEST_F(LayoutRulesTest, CountsAndClearing) {
    Load({"0;0;0;1;0", "0;0;4;2;0", "0;0;8;17;0", "0;0;12;7;0", "0;0;16;5;0"});
    EXPECT_EQ(layout.CountRemovable(), 3) << "types 0, 16 and 6";
    EXPECT_EQ(layout.CountNonPairTiles(), 4);
    EXPECT_TRUE(layout.HasBonusTiles());
    EXPECT_FALSE(layout.IsCleared());
    // Tiles 0, 1, 2 and 4 are still present, yet removing tile 3 is enough to make IsCleared true.
    layout.Tile(3).SetPresent(false);
    EXPECT_TRUE(layout.IsCleared()) << "with type-6 tiles only they count";

    // Reloading replaces all five tiles with one ordinary tile, which must then be removed to
    // clear the layout.
    Load({"0;0;0;1;0"});
    EXPECT_FALSE(layout.IsCleared());
    layout.Tile(0).SetPresent(false);
    EXPECT_TRUE(layout.IsCleared());
}

TEST_F(LayoutRulesTest, TileAtPointPrefersTheUpperLayerThenRowsThenColumns) {
    Load({"0;0;0;1;0", "0;0;2;1;0", "1;0;0;1;0", "0;2;0;1;0"}, 2);
    // Tile 0 spans x 44..101, y 85..153; tile 1 starts at x 92; tile 2 at (50, 80).
    EXPECT_EQ(layout.TileAtPoint(60, 100), 2) << "the upper layer wins";
    // y 84 is just above tile 0's top edge at 85, so no tile is hit.
    EXPECT_EQ(layout.TileAtPoint(45, 84), -1);
    EXPECT_EQ(layout.TileAtPoint(45, 90), 0);
    // x 95 lies inside tiles 0 and 1, but tile 2 on layer 1 covers that point too and wins.
    EXPECT_EQ(layout.TileAtPoint(95, 130), 2);
    // x 120 is past tile 2, which spans 57 pixels from x 50, so tile 1 answers.
    EXPECT_EQ(layout.TileAtPoint(120, 130), 1);
    // Tile 3 starts at y 147: on the overlap the row of tile 0 comes first.
    EXPECT_EQ(layout.TileAtPoint(46, 150), 0);
    // y 160 is below tile 0's bottom at 153, so only tile 3 holds the point.
    EXPECT_EQ(layout.TileAtPoint(46, 160), 3);
    EXPECT_EQ(layout.TileAtPoint(0, 0), -1);
}
