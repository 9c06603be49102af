/*
 * Tests LayoutLogicPair_t, where two tiles match when their faces are the two halves of a logical
 * pair, not when they are equal. With the fixture's tileset the halves are 1-2, 3-4 and 5-6, face
 * 7 has no partner, and faces 8-12 are one entry per special type. The tests check matching by
 * tile and by face, removal by clicks, how loading turns remover and change tiles into ordinary
 * ones, which faces the deal hands out, and a tileset with no logical pair.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/base/crtrandom.h"
#include "game/layout/layoutlogicpair.h"
#include "tests/game/layout/layoutvariantfixture.h"

namespace {

// Seven ordinary faces (logical pairs 1-2, 3-4, 5-6; 7 alone), then one entry
// per special type: faces 8 (type 6), 9 (type 1), 10 (type 2), 11 (type 4),
// 12 (type 5).
class LayoutLogicPairTest : public LayoutVariantFixture<LayoutLogicPair_t> {
protected:
    void SetUp() override {
        LayoutVariantFixture::SetUp();
        std::vector<TileInfo> entries(7, Entry(0));
        for (int32_t type : {6, 1, 2, 4, 5})
            entries.push_back(Entry(type));
        UseTileset(entries);
    }
    static constexpr int32_t kPairOnlyFace = 8;
};

TEST_F(LayoutLogicPairTest, OnlyTheTwoHalvesOfALogicalPairMatch) {
    struct Case {
        int32_t a, b;
        bool match;
    };
    // Equal faces match only for the pair-only face 8. Face 0, the partnerless 7 and special faces
    // such as 9 and 10 match nothing.
    const Case cases[] = {
        {3, 4, true}, {4, 3, true},  {1, 2, true},  {4, 5, false},  {5, 5, false}, {2, 3, false},
        {8, 8, true}, {8, 1, false}, {1, 8, false}, {9, 10, false}, {0, 1, false}, {6, 7, false},
    };
    Load(FreeTiles(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        layout.SetFace(0, c.a);
        layout.SetFace(1, c.b);
        // Face 0 is written straight into the tile.
        if (c.a == 0) layout.Tile(0).face = 0;
        // Matches is checked in both forms: first by tile index, then by face values.
        EXPECT_EQ(layout.Matches(0, 1, false), c.match);
        EXPECT_EQ(layout.Matches(c.a, c.b, true), c.match) << "the face form";
    }
}

TEST_F(LayoutLogicPairTest, ALogicalPairIsRemovedByTwoClicksAndAnEqualPairIsNot) {
    // The two 3s are equal but are not halves of a pair; 3 and 4 are, which leaves 2 tiles.
    Load(FreeTiles(4), {3, 3, 4, kPairOnlyFace});
    EXPECT_FALSE(RemovePair(0, 1));
    EXPECT_TRUE(RemovePair(1, 2));
    EXPECT_EQ(layout.presentCount, 2);
}

TEST_F(LayoutLogicPairTest, RemoverAndChangeTilesBecomeOrdinaryInAnEvenNumber) {
    // Types in the lines are one higher: 7 pair-only, 2 swap, 3 change, 5 remover, 6 free tiles.
    struct Case {
        std::vector<int32_t> lineTypes;
        std::vector<int32_t> types;
    };
    // Remover and change tiles turn ordinary. When there is an odd number of them, a swap tile is
    // made ordinary too if there is one (case one: three, plus the swap). Otherwise only they
    // change (case two), or the count stays odd (case three).
    const Case cases[] = {
        {{3, 1, 7, 5, 2, 3, 6}, {0, 0, 6, 0, 0, 0, 5}}, // three, then the swap tile
        {{3, 7, 5, 6, 2}, {0, 6, 0, 5, 1}},             // two: only those
        {{7, 3, 7}, {6, 0, 6}},                         // one, and no other to take
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < c.lineTypes.size(); ++i)
            lines.push_back("0;0;" + std::to_string(4 * i) + ";" + std::to_string(c.lineTypes[i]) +
                            ";0");
        Load(lines);
        std::vector<int32_t> types;
        for (int32_t tile = 0; tile < layout.itemCount; ++tile) {
            types.push_back(layout.Tile(tile).type);
            // Each tile has four cells at tile * 4 + cell, and all four carry the tile's type.
            for (int32_t cell = 1; cell < 4; ++cell)
                EXPECT_EQ(layout.cells[size_t(tile) * 4 + cell].type, types.back());
        }
        EXPECT_EQ(types, c.types);
    }
}

TEST_F(LayoutLogicPairTest, TheDealHandsOutBothHalvesOfLogicalPairsOneToSixOnly) {
    // Two layers: the upper tiles free their lower ones, so passes differ.
    std::vector<std::string> lines = FreeTiles(18);
    for (int32_t i = 0; i < 6; ++i)
        lines.push_back("1;0;" + std::to_string(4 * i) + ";1;0");
    Load(lines);
    for (uint32_t seed : {1u, 7u, 99u}) {
        SCOPED_TRACE(seed);
        KS50::SeedRand(seed);
        // Set before the deal to check that Deal keeps both.
        layout.selected = 2;
        layout.candidate = 5;
        layout.Deal(true);
        std::map<int32_t, int32_t> count;
        for (int32_t face : Faces())
            ++count[face];
        for (const auto& [face, n] : count) {
            EXPECT_GE(face, 1);
            EXPECT_LE(face, 6) << "the seventh entry is never dealt";
        }
        for (int32_t odd : {1, 3, 5})
            EXPECT_EQ(count[odd], count[odd + 1]) << "pair " << odd;
        EXPECT_EQ(layout.selected, 2) << "the selection stays";
        EXPECT_EQ(layout.candidate, 5);
        EXPECT_FALSE(layout.NoMoves());
    }
}

TEST_F(LayoutLogicPairTest, EveryPairTheDealFreesTogetherShowsTwoHalves) {
    // Two free tiles: one pass of one pair.
    Load(FreeTiles(2));
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        KS50::SeedRand(seed);
        layout.Deal(true);
        // The smaller face is odd and the other is one above it, for example 3 and 4.
        const int32_t low = std::min(layout.Tile(0).face, layout.Tile(1).face);
        EXPECT_EQ(low % 2, 1);
        EXPECT_EQ(std::max(layout.Tile(0).face, layout.Tile(1).face), low + 1);
        EXPECT_TRUE(layout.Matches(0, 1, false));
    }
}

TEST_F(LayoutLogicPairTest, ATilesetWithoutALogicalPairLeavesTheFacesAndLogsOnce) {
    // One ordinary face with no partner and a pair-only entry: there is no logical pair to deal.
    UseTileset({Entry(0), Entry(6)});
    Load(FreeTiles(4), {1, 1, 2, 2});
    const std::vector<int32_t> before = Faces();
    layout.Deal(true);
    EXPECT_EQ(Faces(), before);
    EXPECT_EQ(LogLines("LayoutLogicPair_t::Deal").size(), 1u);
}

} // namespace
