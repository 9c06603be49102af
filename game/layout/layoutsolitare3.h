#pragma once
// The solitaire game: the tileset is a deck of 52 cards (group the value 1 to
// 13, mast the suit as a bit per slot), and four slots below the board each
// show a card. Two equal cards go only onto a slot of a shared suit showing
// the value above them (1 takes 13); every such slot then shows them.

#include "game/layout/layout.h"

class LayoutSolitare3_t : public Layout_t {
public:
    static constexpr int32_t kSlotCount = 4;

    LayoutSolitare3_t();

    // Undoes removed tiles and slot changes, without telling the listener.
    int32_t Undo() override;
    void DrawSlots() override;
    void UpdateSlots(float seconds) override;
    // Empty slots show the top cards; each pass of freed tiles is handed to
    // the slots in blocks, every pair the card below its slot's running card.
    // The selection stays.
    void Deal(bool requireMove) override;
    // Only the board empties the slots, when the level-complete window closes.
    void ClearSlots() override;
    // Same value and same suit.
    bool Matches(int32_t a, int32_t b, bool byFace) override;
    void RebuildPairs() override;
    bool CanRemovePair(int32_t a, int32_t b) override;
    // Every filled slot sharing a suit bit with the removed card shows it.
    void OnPairRemoved(int32_t candidateTile, int32_t selectedTile) override;
    // Same-card pairs without the slot rule.
    virtual void RebuildPlainPairs();

    // Two equal ordinary cards with all slots empty or onto a slot as above;
    // two type-6 tiles always.
    bool CanPairOnSlots(int32_t a, int32_t b);
    // A face of the value of face a (0 reads as 52, 53 as the deck size) in a
    // suit the bits allow, chosen at random. Without one: a, logged.
    int32_t PickLowerCard(int32_t a, int32_t suitBits);
};
