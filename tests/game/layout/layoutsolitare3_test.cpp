/*
 * Tests the solitaire-style layout variant, which keeps four card slots under the board and lets
 * their shown cards decide which pairs may go. A face encodes a card as 13 s + v, and each card's
 * entry marks its suit with bit s. A removed pair places its card on every slot showing the same
 * suit and records one slot change per slot for undo. Deal fills only the empty slots, and
 * PickLowerCard looks for a card within allowed suits, logging once when it finds none.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/crtrandom.h"
#include "game/layout/layoutsolitare3.h"
#include "tests/game/layout/layoutvariantfixture.h"

namespace {

// The deck: faces 13 s + 1 to 13 s + 13 are the values 1 to 13 of suit s,
// whose mast is bit s; with the pair-only tile, that is face 53.
class LayoutSolitare3Test : public LayoutVariantFixture<LayoutSolitare3_t> {
protected:
    void SetUp() override {
        // The base SetUp runs first, and the default deck has no pair-only tile.
        LayoutVariantFixture::SetUp();
        UseTileset(Deck(false));
    }
    static std::vector<TileInfo> Deck(bool pairOnly) {
        std::vector<TileInfo> deck;
        for (int32_t suit = 0; suit < 4; ++suit)
            for (int32_t value = 1; value <= 13; ++value)
                deck.push_back(Entry(0, value, 1 << suit));
        // The pair-only entry follows the 52 cards, so it is face 53.
        if (pairOnly) deck.push_back(Entry(6));
        return deck;
    }
    // Card(5, 1) = 18, and Card(13, 3) = 52 is the last card of the deck.
    static int32_t Card(int32_t value, int32_t suit) { return 13 * suit + value; }
    // The faces the slots show, -1 for an empty one.
    void ShowSlots(const std::vector<int32_t>& faces) {
        // -1 clears the slot directly; any other face goes through ShowSlot with entry face - 1,
        // following the face-to-entry rule.
        for (size_t s = 0; s < faces.size(); ++s) {
            if (faces[s] == -1)
                layout.slots[s].face = -1;
            else
                layout.ShowSlot(layout.slots[s], faces[s], faces[s] - 1);
        }
    }
    std::vector<int32_t> SlotFaces() const {
        // Returns the faces in slot order, with -1 for an empty slot, so the result can be
        // compared with what was shown.
        std::vector<int32_t> faces;
        for (const LayoutSlot& slot : layout.slots)
            faces.push_back(slot.face);
        return faces;
    }
};

TEST_F(LayoutSolitare3Test, FourEmptySlotsBelowTheBoard) {
    EXPECT_EQ(layout.SlotPanelKind, 4);
    ASSERT_EQ(layout.slots.size(), 4u);
    // The slot centres start at x 486 and sit 75 apart, all at y 725.
    const float xs[] = {486, 561, 636, 711};
    for (size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(layout.slots[s].face, -1);
        ASSERT_TRUE(layout.slots[s].image);
        EXPECT_TRUE(layout.slots[s].image->centred);
        EXPECT_EQ(layout.slots[s].image->x, xs[s]);
        EXPECT_EQ(layout.slots[s].image->y, 725.0f);
    }
}

TEST_F(LayoutSolitare3Test, CardsGoOntoASlotOfASharedSuitShowingTheValueAbove) {
    struct Case {
        const char* what;
        std::vector<int32_t> slots;
        int32_t a, b;
        bool removable;
    };
    // Going by the cases: on empty slots only equal cards may go. Once a slot shows a card, an
    // equal pair needs a card of that suit one value below it, so a 4 goes on a 5 and a 13 on a 1.
    // Pair-only tiles go regardless of the slots.
    const Case cases[] = {
        {"empty slots, equal cards", {-1, -1, -1, -1}, Card(5, 0), Card(5, 0), true},
        {"empty slots, other suits", {-1, -1, -1, -1}, Card(5, 0), Card(5, 1), false},
        {"a 4 on a 5 of the suit", {Card(5, 1), -1, -1, -1}, Card(4, 1), Card(4, 1), true},
        {"a 4 of another suit", {Card(5, 1), -1, -1, -1}, Card(4, 0), Card(4, 0), false},
        {"a 6 on a 5", {Card(5, 1), -1, -1, -1}, Card(6, 1), Card(6, 1), false},
        {"a 13 on a 1", {-1, -1, Card(1, 2), -1}, Card(13, 2), Card(13, 2), true},
        {"pair-only tiles", {Card(5, 1), -1, -1, -1}, 53, 53, true},
        {"pair-only with a card", {-1, -1, -1, -1}, 53, Card(5, 0), false},
    };
    // The deck with face 53 replaces the default, and the two tiles are loaded once; each case
    // resets only the slots and the faces.
    UseTileset(Deck(true));
    Load(FreeTiles(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSlots(c.slots);
        layout.SetFace(0, c.a);
        layout.SetFace(1, c.b);
        // CanRemovePair and RebuildPairs must agree: a removable pair is the one pair listed,
        // otherwise none are listed.
        EXPECT_EQ(layout.CanRemovePair(0, 1), c.removable);
        layout.RebuildPairs();
        EXPECT_EQ(layout.pairs.size(), c.removable ? 1u : 0u);
    }
}

TEST_F(LayoutSolitare3Test, EverySlotSharingTheSuitTakesTheCardAndUndoPutsThePreviousBack) {
    Load(FreeTiles(2), {Card(4, 1), Card(4, 1)});
    // Slots 0 and 1 show suit-1 cards (a 5 and a 7), slot 2 shows a suit-0 card and slot 3 is
    // empty.
    const std::vector<int32_t> before = {Card(5, 1), Card(7, 1), Card(5, 0), -1};
    ShowSlots(before);
    layout.RebuildPairs();
    ASSERT_TRUE(RemovePair(0, 1));
    // Both suit-1 slots take the 4 whatever value they showed, while the suit-0 slot and the empty
    // slot stay as they were.
    EXPECT_EQ(SlotFaces(), (std::vector<int32_t>{Card(4, 1), Card(4, 1), Card(5, 0), -1}));
    EXPECT_EQ(layout.slots[1].entry, layout.EntryOfFace(Card(4, 1)));
    ASSERT_EQ(layout.undoHistory.size(), 1u);
    int32_t slotRecords = 0;
    for (const UndoRecord& record : layout.undoHistory.back())
        if (record.kind == UndoRecord::kSlotChange) ++slotRecords;
    // One slot-change record for each of the two slots the card changed.
    EXPECT_EQ(slotRecords, 2);

    listener.lines.clear();
    EXPECT_EQ(layout.Undo(), 2);
    EXPECT_EQ(SlotFaces(), before);
    // Undo restores both the slots and the two tiles, and the restored tiles pair up again.
    EXPECT_TRUE(layout.Tile(0).present && layout.Tile(1).present);
    EXPECT_TRUE(listener.lines.empty()) << "undo reports nothing";
    EXPECT_EQ(layout.pairs.size(), 1u);
}

TEST_F(LayoutSolitare3Test, ADealOnEmptySlotsShowsTheTopCardsAndAShuffleKeepsTheSlots) {
    Load(FreeTiles(8));
    layout.selected = 3;
    layout.Deal(true);
    // On empty slots Deal shows the 13 of each suit: Card(13, s) gives 13, 26, 39 and 52.
    EXPECT_EQ(SlotFaces(), (std::vector<int32_t>{13, 26, 39, 52}));
    EXPECT_EQ(layout.selected, 3) << "the selection stays";
    EXPECT_FALSE(layout.NoMoves());

    ShowSlots({Card(9, 0), Card(2, 1), -1, Card(1, 3)});
    layout.Deal(true);
    // Only slot 2 was empty, so it alone receives a card, the 13 of suit 2.
    EXPECT_EQ(SlotFaces(), (std::vector<int32_t>{Card(9, 0), Card(2, 1), 39, Card(1, 3)}));
    layout.ClearSlots();
    EXPECT_EQ(SlotFaces(), (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST_F(LayoutSolitare3Test, APassHandsItsPairsToTheSlotsInBlocks) {
    // One pass: every tile is free. Each slot's suit has one card of each value.
    struct Case {
        int32_t tiles;
        std::vector<int32_t> faces;
    };
    // After ClearSlots, Deal puts the 13s on the slots, and each pair dealt is the card just below
    // its suit's slot. Two, three or four pairs give queens of suits 0, 1, 2 and 3 in turn, and a
    // fifth pair goes back to suit 0 as a jack.
    const Case cases[] = {
        {2, {Card(12, 0), Card(12, 0)}},
        {6, {Card(12, 0), Card(12, 0), Card(12, 1), Card(12, 1), Card(12, 2), Card(12, 2)}},
        {8,
         {Card(12, 0), Card(12, 0), Card(12, 1), Card(12, 1), Card(12, 2), Card(12, 2), Card(12, 3),
          Card(12, 3)}},
        {10,
         {Card(11, 0), Card(11, 0), Card(12, 0), Card(12, 0), Card(12, 1), Card(12, 1), Card(12, 2),
          Card(12, 2), Card(12, 3), Card(12, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        Load(FreeTiles(c.tiles));
        layout.ClearSlots();
        // A fixed seed makes the deal repeatable.
        KS50::SeedRand(3);
        layout.Deal(true);
        std::vector<int32_t> faces = Faces();
        // Both lists are sorted, so only which faces were dealt is compared, not where they
        // landed.
        std::sort(faces.begin(), faces.end());
        std::vector<int32_t> expected = c.faces;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(faces, expected);
    }
}

TEST_F(LayoutSolitare3Test, PickLowerCardFindsTheValueInAnAllowedSuit) {
    struct Case {
        int32_t a, bits, face;
    };
    const Case cases[] = {
        {12, 1, 12}, {12, 2, 25}, {12, 8, 51}, // the value below the top cards
        {0, 1, 13},  {0, 8, 52},               // below a 1 comes the 13
        {53, 2, 26},                           // 53 reads as the deck size
        {40, 1, 1},  {40, 4, 27},              // past 52 the candidates wrap
    };
    // Every case has a candidate in an allowed suit, and the log check then shows that none of
    // them took the no-candidate path.
    for (const Case& c : cases)
        EXPECT_EQ(layout.PickLowerCard(c.a, c.bits), c.face) << c.a << " " << c.bits;
    EXPECT_TRUE(LogLines("PickLowerCard").empty());
}

TEST_F(LayoutSolitare3Test, PickLowerCardWithoutACandidateReturnsTheFaceAndLogsOnce) {
    // Bits 16 matches none of the four suit bits, so there is no candidate: the face comes back
    // unchanged and one line is logged.
    EXPECT_EQ(layout.PickLowerCard(12, 16), 12);
    EXPECT_EQ(LogLines("LayoutSolitare3_t::PickLowerCard").size(), 1u);
    UseTileset({});
    // An empty tileset leaves no candidates either, and the log grows to two lines across the
    // test.
    EXPECT_EQ(layout.PickLowerCard(5, 1), 5);
    EXPECT_EQ(LogLines("LayoutSolitare3_t::PickLowerCard").size(), 2u);
}

} // namespace
