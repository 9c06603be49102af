/*
 * Checks the four bonus tiles on one small layout. Clicking a bonus tile removes it, and for three
 * of them sets bonusMode, after which the next clicks pick target tiles and are not held back by a
 * tile being covered. The listener's lines record each step. Swap and remover stay in their mode
 * until ApplySwap or OnRemoverDone is called, while change finishes within the click. Each effect
 * is one undo entry, and Undo brings the bonus tile back with it. Faces reads back every tile's
 * face so whole-board states can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/layout/layoutplayfixture.h"

namespace {

using Lines = std::vector<std::string>;

// Row 0: free tiles 0-4 with faces 28, 29, 30 (group 1) and 5, 5. Tile 5
// (face 31) lies under tile 6 (face 7). Row 8: the swap, change, remover and
// free-tiles bonus tiles 7-10.
class LayoutBonusTest : public LayoutPlayFixture {
protected:
    void SetUp() override {
        LayoutPlayFixture::SetUp();
        // The fourth field is 1 for the ordinary tiles and 2, 3, 5 and 6 for the bonus tiles 7-10.
        // The face list covers only tiles 0-6, and the change test expects the bonus tiles to show
        // FaceOfType faces.
        Load({"0;0;0;1;0", "0;0;4;1;0", "0;0;8;1;0", "0;0;12;1;0", "0;0;16;1;0", "0;4;0;1;0",
              "1;4;1;1;0", "0;8;0;2;0", "0;8;4;3;0", "0;8;8;5;0", "0;8;12;6;0"},
             {28, 29, 30, 5, 5, 31, 7});
    }
    // Reads tiles whether present or not, in index order, so removed tiles still hold a slot in
    // the comparison.
    std::vector<int32_t> Faces() const {
        std::vector<int32_t> faces;
        for (int32_t tile = 0; tile < layout.itemCount; ++tile)
            faces.push_back(layout.Tile(tile).face);
        return faces;
    }
};

} // namespace

// The free-tiles bonus acts within the click: the tile goes, bonusMode stays 0 and only bonusTile
// remembers it. Its single undo record of kind kFreeTilesBonus is what lets Undo emit BonusEnded.
TEST_F(LayoutBonusTest, AFreeTilesTileGoesAtOnceAndComesBackWithUndo) {
    EXPECT_FALSE(Click(10));
    EXPECT_FALSE(layout.Tile(10).present);
    EXPECT_EQ(layout.bonusMode, 0);
    EXPECT_EQ(layout.bonusTile, 10);
    EXPECT_EQ(layout.selected, -1);
    EXPECT_EQ(TakeLines(), (Lines{"TileSelected 10", "BonusTile 4 10"}));
    ASSERT_EQ(layout.undoHistory.size(), 1u);
    EXPECT_EQ(layout.undoHistory[0][0].kind, UndoRecord::kFreeTilesBonus);
    layout.Undo();
    EXPECT_TRUE(layout.Tile(10).present);
    EXPECT_EQ(TakeLines(), (Lines{"UndoTile 10", "BonusEnded 4 10"}));
}

// Tile 5 is covered by tile 6, so accepting it shows bonus picks skip the freedom check. The
// second pick hides both targets and drops the bonus tile, but the faces change only in ApplySwap.
TEST_F(LayoutBonusTest, SwapExchangesTwoFacesAsOneStep) {
    const std::vector<int32_t> before = Faces();
    EXPECT_FALSE(Click(7));
    EXPECT_EQ(layout.bonusMode, 1);
    EXPECT_TRUE(Click(5)) << "a covered tile: bonus modes ignore freedom";
    EXPECT_TRUE(Click(3));
    EXPECT_EQ(TakeLines(), (Lines{"TileSelected 7", "BonusTile 1 7", "SwapFirstPicked",
                                  "TileSelected 5", "SwapBonus 5 3 7"}));
    EXPECT_EQ(layout.bonusMode, 1) << "until the listener applies the swap";
    EXPECT_FALSE(layout.Tile(7).present);
    EXPECT_FALSE(layout.Tile(5).image->visible);
    EXPECT_FALSE(layout.Tile(3).image->visible);
    EXPECT_EQ(layout.bonusTile, -1);

    // ApplySwap exchanges 31 and 5 between tiles 5 and 3 and shows both again. The removal and the
    // swap share one undo entry, so one Undo restores all faces and tile 7.
    layout.ApplySwap();
    EXPECT_EQ(TakeLines(), Lines{"SwapApplied"});
    EXPECT_EQ(layout.bonusMode, 0);
    EXPECT_EQ(layout.Tile(5).face, 5);
    EXPECT_EQ(layout.Tile(3).face, 31);
    EXPECT_TRUE(layout.Tile(5).image->visible);
    EXPECT_TRUE(layout.Tile(3).image->visible);
    ASSERT_EQ(layout.undoHistory.size(), 1u);
    layout.Undo();
    EXPECT_EQ(Faces(), before);
    EXPECT_TRUE(layout.Tile(7).present);
}

// The first pick (tile 3, face 5) gives the new face, and the second (tile 0) names the group.
// Tiles 0, 1, 2 and 5 all turn to 5, and ChangeApplied arrives within the same click.
TEST_F(LayoutBonusTest, ChangeGivesAWholeGroupTheNewFace) {
    EXPECT_FALSE(Click(8));
    EXPECT_EQ(layout.bonusMode, 2);
    EXPECT_TRUE(Click(3));
    EXPECT_TRUE(Click(0));
    EXPECT_EQ(TakeLines(), (Lines{"TileSelected 8", "BonusTile 2 8", "ChangeFirstPicked",
                                  "TileSelected 3", "ChangeBonus [0,1,2,5] 8", "ChangeApplied"}));
    // Tile 6 keeps face 7 because it is outside the group. Bonus tile 8 is absent, but its face is
    // still read.
    EXPECT_EQ(Faces(), (std::vector<int32_t>{5, 5, 5, 5, 5, 5, 7, FaceOfType(1), FaceOfType(2),
                                             FaceOfType(4), FaceOfType(5)}));
    EXPECT_EQ(layout.bonusMode, 0);
    EXPECT_FALSE(layout.Tile(8).present);
    EXPECT_EQ(layout.selected, -1);
    // Tiles 0 and 5 are sampled to show the whole group got its old faces back.
    layout.Undo();
    EXPECT_EQ(Faces()[0], 28);
    EXPECT_EQ(Faces()[5], 31);
    EXPECT_TRUE(layout.Tile(8).present);
}

// One click names the group, and removerList gets its four members. The loop then plays the
// listener, removing each tile RemoverEntryTile hands out until it returns null. presentCount
// drops from 11 to 6: four group tiles plus the remover itself, all undone as one entry.
TEST_F(LayoutBonusTest, RemoverTakesEveryOrdinaryTileOfTheGroup) {
    EXPECT_FALSE(Click(9));
    EXPECT_EQ(layout.bonusMode, 3);
    EXPECT_TRUE(Click(1));
    EXPECT_EQ(TakeLines(), (Lines{"TileSelected 9", "BonusTile 3 9", "RemoverBonus [0,1,2,5] 9"}));
    EXPECT_EQ(layout.removerList, (std::vector<int32_t>{0, 1, 2, 5}));
    EXPECT_EQ(layout.bonusMode, 3) << "until the listener is done";
    // No upper bound; the null return from RemoverEntryTile is the only exit.
    for (int32_t i = 0;; ++i) {
        TileCell* tile = layout.RemoverEntryTile(layout.removerList, i);
        if (!tile) break;
        layout.RemoveTile(tile->index, UndoRecord::kRemoved, true, true);
    }
    layout.OnRemoverDone();
    EXPECT_EQ(TakeLines(), Lines{"RemoverApplied"});
    EXPECT_EQ(layout.bonusMode, 0);
    EXPECT_TRUE(layout.removerList.empty());
    EXPECT_EQ(layout.presentCount, 6);
    ASSERT_EQ(layout.undoHistory.size(), 1u);
    layout.Undo();
    EXPECT_EQ(layout.presentCount, 11);
}

// Forcing a mode with bonusTile at -1 must make clicks no-ops: no face change (tile 3 keeps 5), no
// removal and no notices. Swap and change get two clicks because they need two picks; remover gets
// one.
TEST_F(LayoutBonusTest, BonusClicksWithoutABonusTileDoNothing) {
    struct Case {
        const char* what;
        int32_t mode;
        std::vector<int32_t> clicks;
    };
    const Case cases[] = {
        {"swap", 1, {3, 4}},
        {"change", 2, {3, 4}},
        {"remover", 3, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are set again in each case, so a case does not inherit the previous one's
        // state.
        layout.bonusMode = c.mode;
        layout.bonusTile = -1;
        for (int32_t tile : c.clicks)
            EXPECT_FALSE(Click(tile));
        EXPECT_EQ(Faces()[3], 5);
        EXPECT_EQ(layout.presentCount, 11);
        EXPECT_TRUE(TakeLines().empty());
    }
}
