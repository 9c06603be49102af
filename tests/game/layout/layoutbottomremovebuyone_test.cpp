/*
 * Checks the variant with one bottom slot showing a picture face. A click takes a free tile alone
 * when it fits that picture, and removals of the picture's own face build a streak. The streak is
 * tracked in slotTimer and slotValues[1], with slotValues[0] holding the free matching count, and
 * is announced with Ring and BonusPoints notices. Show sets the slot as a fill would, and
 * TakeStreak filters the listener's lines down to the streak notices. The tests cover matching
 * rules, streak timing and its pauses, undo, clearing and the seeded deal.
 */
#include "game/layout/layoutbottomremovebuyone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "game/support/shuffle.h"
#include "tests/game/layout/layoutvariantfixture.h"

namespace {

// Faces 1-52 are ordinary (the high group from face 45 on), face 53 is a
// pair-only entry and face 54 a swap bonus.
class LayoutBottomRemoveTest : public LayoutVariantFixture<LayoutBottomRemoveBuyOne_t> {
protected:
    // Face n is tileset entry n - 1, so these two faces are the Entry(6) and Entry(1) entries
    // pushed after the 52 ordinary ones.
    static constexpr int32_t kPairOnlyFace = 53, kBonusFace = 54;

    void SetUp() override {
        LayoutVariantFixture::SetUp();
        std::vector<TileInfo> entries(52, Entry(0));
        entries.push_back(Entry(6));
        entries.push_back(Entry(1));
        UseTileset(entries);
    }
    // The slot shows the face as FillSlots would.
    void Show(int32_t face) {
        LayoutSlot& slot = layout.slots[0];
        layout.ShowSlot(slot, face, face - 1);
        // Counts the free tiles fitting the face now. With three free 12s the streak test expects
        // 3.
        slot.slotValues[0] = layout.CountFreeMatching(face);
        slot.slotValues[1] = 0;
        // Clearing the lines leaves only the notices caused by the test's own clicks.
        slot.slotTimer = LayoutBottomRemoveBuyOne_t::kFirstMatchTime;
        listener.lines.clear();
    }
    int32_t Picture() const { return layout.slots[0].face; }
    // The streak's notices heard so far, and forgotten.
    std::vector<std::string> TakeStreak() {
        std::vector<std::string> streak;
        for (const std::string& line : listener.lines)
            if (line.rfind("Ring", 0) == 0 || line == "BonusPoints") streak.push_back(line);
        listener.lines.clear();
        return streak;
    }
    // Tiles 0-2 in a row, the middle one blocked; then free ones.
    static std::vector<std::string> RowAndFree(int32_t free) {
        // The appended free tiles get indices from 3 on, after the row.
        std::vector<std::string> lines = {"0;8;0;1;0", "0;8;2;1;0", "0;8;4;1;0"};
        for (const std::string& line : FreeTiles(free))
            lines.push_back(line);
        return lines;
    }
};

// The slot starts with no picture (-1), and its image is centred at 586, 725 on panel kind 5.
TEST_F(LayoutBottomRemoveTest, OneEmptySlotWithItsPanel) {
    EXPECT_EQ(layout.SlotPanelKind, 5);
    ASSERT_EQ(layout.slots.size(), 1u);
    EXPECT_EQ(Picture(), -1);
    ASSERT_TRUE(layout.slots[0].image);
    EXPECT_TRUE(layout.slots[0].image->centred);
    EXPECT_EQ(layout.slots[0].image->x, 586.0f);
    EXPECT_EQ(layout.slots[0].image->y, 725.0f);
}

// With byFace, Matches compares the two numbers as faces. Without it, it compares tiles 0 and 1
// after SetFace. The bound of the high group differs by one between the modes. As faces, 44 and 45
// do not match but 45 and 50 do. As tiles, 44 and 45 match but 43 and 44 do not.
TEST_F(LayoutBottomRemoveTest, FacesMatchWhenEqualOrBothInTheHighGroup) {
    struct Case {
        int32_t a, b;
        bool byFace, match;
    };
    const Case cases[] = {
        {12, 12, true, true},   {12, 13, true, false}, {45, 50, true, true},
        {44, 45, true, false},  {44, 44, true, true},  {44, 45, false, true},
        {43, 44, false, false}, {12, 12, false, true}, {12, 13, false, false},
    };
    // The two tiles only carry the faces that SetFace writes for the tile-mode cases.
    Load(FreeTiles(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + (c.byFace ? " faces" : ""));
        layout.SetFace(0, c.a);
        layout.SetFace(1, c.b);
        EXPECT_EQ(c.byFace ? layout.Matches(c.a, c.b, true) : layout.Matches(0, 1, false), c.match);
    }
}

// Row tiles 0-2 show 12, 12, 20, and free tiles 3 and 4 show 12 and 13. The blocked 12 gives
// TileBlocked and the free 13 gives PairMismatch, both leaving the tile. The free 12 is removed at
// once as a one-tile move.
TEST_F(LayoutBottomRemoveTest, AClickTakesAFreeTileOfThePictureAlone) {
    Load(RowAndFree(2), {12, 12, 20, 12, 13});
    Show(12);
    Click(1);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"TileBlocked"})) << "the blocked 12";
    EXPECT_TRUE(layout.Tile(1).present);
    listener.lines.clear();
    EXPECT_FALSE(Click(4));
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"PairMismatch"})) << "a free 13";
    EXPECT_TRUE(layout.Tile(4).present);
    EXPECT_TRUE(Click(3));
    EXPECT_FALSE(layout.Tile(3).present);
    EXPECT_EQ(layout.selected, -1) << "nothing is ever selected";
    EXPECT_EQ(layout.undoHistory.size(), 1u);
    EXPECT_NE(std::find(listener.lines.begin(), listener.lines.end(), "PairRemoved 3"),
              listener.lines.end());
}

// Field 2 marks a bonus tile, 7 a pair-only tile and 1 an ordinary tile. Tile 2 is ordinary but
// shows a bonus face, and still does not fit. After the other two are removed, FillSlots finds
// nothing to show and lists no moves.
TEST_F(LayoutBottomRemoveTest, ASpecialTileNeverFitsNorBecomesThePicture) {
    Load({"0;0;0;2;0", "0;0;4;7;0", "0;0;8;1;0"}, {kBonusFace, kPairOnlyFace, kBonusFace});
    EXPECT_FALSE(layout.FitsPicture(0)) << "a bonus tile";
    EXPECT_TRUE(layout.FitsPicture(1)) << "a pair-only tile, while no picture is shown";
    EXPECT_FALSE(layout.FitsPicture(2)) << "an ordinary tile showing a bonus entry";
    layout.ClearSlots();
    layout.RemoveTile(1, 0, false, true);
    layout.RemoveTile(2, 0, false, true);
    layout.FillSlots();
    EXPECT_EQ(Picture(), -1) << "only the bonus tile is left";
    EXPECT_TRUE(layout.pairs.empty());
}

// Three free 12s. The first removal starts the ring and sets slotTimer to kStreakTime, and each
// later one earns BonusPoints. Taking the last 12 drops the ring and shows 20 with a count of 1.
// Its only move is listed as {3, -1}, because a move here takes one tile.
TEST_F(LayoutBottomRemoveTest, AStreakOfThreeEndsWithANewPicture) {
    Load(FreeTiles(4), {12, 12, 12, 20});
    Show(12);
    ASSERT_EQ(layout.slots[0].slotValues[0], 3);
    Click(0);
    EXPECT_EQ(TakeStreak(), (std::vector<std::string>{"RingAdd 0"}));
    EXPECT_EQ(layout.slots[0].slotTimer, LayoutBottomRemoveBuyOne_t::kStreakTime);
    Click(1);
    EXPECT_EQ(TakeStreak(), (std::vector<std::string>{"BonusPoints"}));
    Click(2);
    EXPECT_EQ(TakeStreak(), (std::vector<std::string>{"BonusPoints", "RingRemove 0"}));
    EXPECT_EQ(Picture(), 20);
    EXPECT_EQ(layout.slots[0].slotValues[0], 1);
    EXPECT_EQ(layout.slots[0].slotTimer, LayoutBottomRemoveBuyOne_t::kFirstMatchTime);
    ASSERT_EQ(layout.pairs.size(), 1u);
    EXPECT_EQ(layout.pairs[0], (std::vector<std::pair<int32_t, int32_t>>{{3, -1}}));
}

// With a single 12 there is no second removal to earn points, so the ring goes at once.
TEST_F(LayoutBottomRemoveTest, TheLastOfASinglePictureEarnsNoBonus) {
    Load(FreeTiles(2), {12, 20});
    Show(12);
    Click(0);
    EXPECT_EQ(TakeStreak(), (std::vector<std::string>{"RingRemove 0"}));
    EXPECT_EQ(Picture(), 20);
}

// After 6.9 s the streak holds. The next 0.2 s passes seven seconds, which removes the ring and
// zeroes slotTimer and the streak count while the picture stays 12.
TEST_F(LayoutBottomRemoveTest, SevenSecondsWithoutAMatchEndTheStreakButKeepThePicture) {
    Load(FreeTiles(4), {12, 12, 12, 20});
    Show(12);
    Click(0);
    TakeStreak();
    layout.UpdateSlots(6.9f);
    EXPECT_TRUE(TakeStreak().empty());
    layout.UpdateSlots(0.2f);
    EXPECT_EQ(TakeStreak(), (std::vector<std::string>{"RingRemove 0"}));
    EXPECT_EQ(Picture(), 12);
    EXPECT_EQ(layout.slots[0].slotTimer, 0.0f);
    EXPECT_EQ(layout.slots[0].slotValues[1], 0);
    // A slotTimer of 0 means stopped, so even 10 s raises nothing.
    layout.UpdateSlots(10.0f);
    EXPECT_TRUE(TakeStreak().empty()) << "a stopped timer does not run out again";
    Click(1);
    EXPECT_EQ(TakeStreak(), (std::vector<std::string>{"RingAdd 0"})) << "a new streak";
}

// With fadeState at kFadeIn, and then with effectKind 1, eight seconds pass each time with no
// expiry. slotTimer is still exactly kStreakTime afterwards.
TEST_F(LayoutBottomRemoveTest, TheStreakWaitsWhileTheTilesFadeOrShuffle) {
    Load(FreeTiles(3), {12, 12, 12});
    Show(12);
    Click(0);
    TakeStreak();
    layout.fadeState = Layout_t::kFadeIn;
    layout.UpdateSlots(8.0f);
    layout.fadeState = Layout_t::kShown;
    layout.effectKind = 1;
    layout.UpdateSlots(8.0f);
    EXPECT_TRUE(TakeStreak().empty());
    EXPECT_EQ(layout.slots[0].slotTimer, LayoutBottomRemoveBuyOne_t::kStreakTime);
}

// Face 50 is in the high group with the picture 45, so it counts toward the 3 and can be removed.
// Only a tile showing 45 itself moves the streak count, though.
TEST_F(LayoutBottomRemoveTest, AHighFaceFitsTheHighPictureButOnlyThePictureCounts) {
    Load(FreeTiles(3), {45, 50, 45});
    Show(45);
    EXPECT_EQ(layout.slots[0].slotValues[0], 3);
    EXPECT_TRUE(Click(1));
    EXPECT_TRUE(TakeStreak().empty());
    EXPECT_EQ(layout.slots[0].slotValues[1], 0);
    EXPECT_EQ(Picture(), 45);
    EXPECT_TRUE(Click(0));
    EXPECT_EQ(TakeStreak(), (std::vector<std::string>{"RingAdd 0"}));
    EXPECT_EQ(layout.slots[0].slotValues[1], 1);
}

// Undo restores tile 0 and its 12, but the slot keeps the 20 it moved on to.
TEST_F(LayoutBottomRemoveTest, UndoBringsTheTileBackButNotThePicture) {
    Load(FreeTiles(2), {12, 20});
    Show(12);
    Click(0);
    ASSERT_EQ(Picture(), 20);
    layout.Undo();
    EXPECT_TRUE(layout.Tile(0).present);
    EXPECT_EQ(layout.Tile(0).face, 12);
    EXPECT_EQ(Picture(), 20);
}

// Clearing in mid-streak emits RingRemove and zeroes the slot. ResetState then shows 12 again from
// the remaining tile 1.
TEST_F(LayoutBottomRemoveTest, ClearingEmptiesTheSlotAndRemovesItsRing) {
    Load(FreeTiles(2), {12, 12});
    Show(12);
    Click(0);
    TakeStreak();
    layout.ClearSlots();
    EXPECT_EQ(TakeStreak(), (std::vector<std::string>{"RingRemove 0"}));
    EXPECT_EQ(Picture(), -1);
    EXPECT_EQ(layout.slots[0].slotTimer, 0.0f);
    EXPECT_EQ(layout.slots[0].slotValues[0], 0);
    EXPECT_EQ(layout.slots[0].slotValues[1], 0);
    layout.ResetState();
    EXPECT_EQ(Picture(), 12) << "a reset shows a picture again";
}

// The 28th tile has type field 2 and is left out of removableCount. Reseeding with 7 before both
// the manual shuffle and Deal lets the test predict that tile i gets faces[i].
TEST_F(LayoutBottomRemoveTest, TheDealFacesTilesByIndexFromTheShuffledTable) {
    std::vector<std::string> lines = FreeTiles(27);
    lines.push_back("0;20;0;2;0"); // a bonus tile keeps its own picture
    Load(lines);
    std::vector<int32_t> faces;
    layout.GetFaceList(faces);
    KS50::SeedRand(7);
    StandardShuffle(faces);
    KS50::SeedRand(7);
    layout.Deal(false);
    for (int32_t tile = 0; tile < 27; ++tile)
        EXPECT_EQ(layout.Tile(tile).face, faces[static_cast<size_t>(tile)]) << tile;
    EXPECT_EQ(layout.removableCount, 27);
    ASSERT_NE(Picture(), -1);
    EXPECT_GT(layout.CountFreeMatching(Picture()), 0);
    EXPECT_EQ(layout.slots[0].slotTimer, LayoutBottomRemoveBuyOne_t::kFirstMatchTime);
    EXPECT_EQ(layout.slots[0].tween.end, 1.0f);
    // One listed move per free tile fitting the picture.
    EXPECT_EQ(static_cast<int32_t>(layout.pairs.size()), layout.CountFreeMatching(Picture()));
}

} // namespace
