/*
 * Tests LayoutFindNumber_t, where tiles carry numbers and two tiles pair when their numbers add up
 * to the target shown in a single slot below the board. In the fixture's tileset, faces 1-9 give
 * their number through the entry's mast field, and the faces after them picture the targets. The
 * tests set faces and the target directly and check pairing, how a target is picked from the free
 * tiles, and undo. They also check that Deal deals complementary numbers that add up to ten and
 * sets a new target, and that it leaves faces alone and logs once when the tileset has no numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/base/crtrandom.h"
#include "game/layout/layoutfindnumber.h"
#include "tests/game/layout/layoutvariantfixture.h"

namespace {

// Faces 1-9 carry the numbers 1-9; faces 10-28 picture the targets 1-19 (the
// entry of type N), face 15 (type 6) also serves the pair-only tiles.
class LayoutFindNumberTest : public LayoutVariantFixture<LayoutFindNumber_t> {
protected:
    void SetUp() override {
        LayoutVariantFixture::SetUp();
        std::vector<TileInfo> entries;
        // Entry(0, 0, n) carries the number n; EveryDealtPairAddsUpToTen reads it back as mast.
        for (int32_t number = 1; number <= 9; ++number)
            entries.push_back(Entry(0, 0, number));
        for (int32_t target = 1; target <= 19; ++target)
            entries.push_back(Entry(target));
        UseTileset(entries);
    }
    // Face 15 is the sixth target entry, Entry(6), which the pair-only tiles also use.
    static constexpr int32_t kPairOnlyFace = 15;
    // Slot 0's face is the current target; it is -1 when there is none.
    int32_t Target() const { return layout.slots[0].face; }
};

TEST_F(LayoutFindNumberTest, OneEmptySlotBelowTheBoard) {
    EXPECT_EQ(layout.SlotPanelKind, 1);
    ASSERT_EQ(layout.slots.size(), 1u);
    EXPECT_EQ(Target(), -1);
    ASSERT_TRUE(layout.slots[0].image);
    EXPECT_TRUE(layout.slots[0].image->centred);
    // The slot image is centred at (586, 725).
    EXPECT_EQ(layout.slots[0].image->x, 586.0f);
    EXPECT_EQ(layout.slots[0].image->y, 725.0f);
}

TEST_F(LayoutFindNumberTest, TwoNumbersPairWhenTheyAddUpToTheTarget) {
    struct Case {
        int32_t target, a, b;
        bool pair;
    };
    // With no target (-1), any two numbers pair, even 5 and 5. Pair-only faces pair only with each
    // other.
    const Case cases[] = {
        {7, 3, 4, true},
        {7, 3, 3, false},
        {7, 6, 1, true},
        {7, 9, 9, false},
        {7, kPairOnlyFace, kPairOnlyFace, true},
        {7, kPairOnlyFace, 4, false},
        {-1, 2, 9, true},
        {-1, 5, 5, true},
    };
    Load(FreeTiles(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + ": " + std::to_string(c.a) + " " +
                     std::to_string(c.b));
        // The target is written straight into the slot, without ShowSlot.
        layout.slots[0].face = c.target;
        layout.SetFace(0, c.a);
        layout.SetFace(1, c.b);
        EXPECT_EQ(layout.CanRemovePair(0, 1), c.pair);
    }
    // In the face form, Matches compares the numbers themselves: 3 and 3 are equal, 3 and 4 are
    // not.
    EXPECT_TRUE(layout.Matches(3, 3, true)) << "the bonus modes compare numbers";
    EXPECT_FALSE(layout.Matches(3, 4, true));
}

TEST_F(LayoutFindNumberTest, TheTargetIsASumTheFreeTilesCanMake) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<int32_t> faces;
        int32_t target;
    };
    // The target is a sum that two free tiles can make: 3 + 4 = 7, 6 + 7 = 13 and 9 + 9 = 18. A
    // single free tile or pair-only tiles leave none.
    const Case cases[] = {
        {"3 and 4", FreeTiles(2), {3, 4}, 7},
        {"6 and 7: only the second list", FreeTiles(2), {6, 7}, 13},
        {"9 and 9 make 18", FreeTiles(2), {9, 9}, 18},
        {"one free tile", FreeTiles(1), {4}, -1},
        {"pair-only tiles", {"0;0;0;7;0", "0;0;4;7;0"}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.lines, c.faces);
        EXPECT_EQ(layout.PickTarget(), c.target);
        // NewTarget returns true only when a target was found, and it stores the target in slot 0.
        EXPECT_EQ(layout.NewTarget(), c.target != -1);
        EXPECT_EQ(Target(), c.target);
    }
}

TEST_F(LayoutFindNumberTest, UndoRestoresBothTilesAndThePreviousTarget) {
    Load(FreeTiles(4), {3, 4, 1, 1});
    // Target 7 is set by hand, and pairs are rebuilt so that 3 + 4 counts as a pair.
    layout.ShowSlot(layout.slots[0], 7, layout.FindFaceByType(7));
    layout.RebuildPairs();
    ASSERT_TRUE(RemovePair(0, 1));
    // After 3 and 4 go, only the two 1s are free, so the new target is 1 + 1 = 2.
    EXPECT_EQ(Target(), 2) << "only 1 + 1 is left";
    listener.lines.clear();
    EXPECT_EQ(layout.Undo(), 4);
    EXPECT_EQ(Target(), 7);
    // Undo restores the slot's entry as well as its face.
    EXPECT_EQ(layout.slots[0].entry, layout.EntryOfFace(layout.FindFaceByType(7) + 1));
    EXPECT_TRUE(layout.Tile(0).present && layout.Tile(1).present);
    EXPECT_TRUE(listener.lines.empty()) << "undo reports nothing";
    EXPECT_TRUE(layout.CanRemovePair(0, 1));
}

TEST_F(LayoutFindNumberTest, EveryDealtPairAddsUpToTen) {
    Load(FreeTiles(2));
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        KS50::SeedRand(seed);
        layout.Deal(true);
        // The numbers of the two tiles are complements, for example 3 and 7.
        EXPECT_EQ(layout.EntryOfFace(layout.Tile(0).face)->mast +
                      layout.EntryOfFace(layout.Tile(1).face)->mast,
                  10);
        EXPECT_EQ(Target(), 10) << "the deal ends with a new target";
    }
    // Two layers and several passes: the numbers balance.
    std::vector<std::string> lines = FreeTiles(16);
    for (int32_t i = 0; i < 6; ++i)
        lines.push_back("1;0;" + std::to_string(4 * i) + ";1;0");
    Load(lines);
    KS50::SeedRand(42);
    // Set before the deal so the test can see Deal keep it.
    layout.selected = 4;
    layout.Deal(true);
    std::map<int32_t, int32_t> count;
    for (int32_t face : Faces())
        ++count[layout.EntryOfFace(face)->mast];
    // Each number m is dealt as often as 10 - m. A 5 can only go with another 5, so its count is
    // even.
    for (int32_t m = 1; m <= 9; ++m)
        EXPECT_EQ(count[m], count[10 - m]) << m;
    EXPECT_EQ(count[5] % 2, 0);
    EXPECT_NE(Target(), -1);
    EXPECT_FALSE(layout.NoMoves());
    EXPECT_EQ(layout.selected, 4) << "the selection stays";
}

TEST_F(LayoutFindNumberTest, ANumberWithoutAComplementLeavesTheSecondTilesFace) {
    UseTileset({Entry(0, 0, 3), Entry(0, 0, 8)});
    // Neither entry has a complement among the numbers (3 needs 7 and 8 needs 2). Face 7 is past
    // both entries.
    Load(FreeTiles(2), {7, 7}); // beyond the entries: only stored
    layout.Deal(false);         // one attempt: a second one would face the other tile
    std::vector<int32_t> faces = Faces();
    std::sort(faces.begin(), faces.end());
    // One tile gets an entry face, 1 or 2; the other keeps the stored face 7.
    EXPECT_LE(faces[0], 2);
    EXPECT_EQ(faces[1], 7);
}

TEST_F(LayoutFindNumberTest, ATilesetWithoutNumbersLeavesTheFacesAndLogsOnce) {
    // Both entries are targets with no number, so Deal has nothing to deal.
    UseTileset({Entry(1), Entry(6)});
    Load(FreeTiles(2), {1, 2});
    layout.Deal(true);
    EXPECT_EQ(Faces(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(LogLines("LayoutFindNumber_t::Deal").size(), 1u);
}

} // namespace
