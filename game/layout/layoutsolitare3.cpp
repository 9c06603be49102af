/*
 * Runs the card-solitaire variant: four slots at fixed screen spots start with faces 13, 26, 39
 * and 52 and decide which equal card pairs may be removed. Deal gives each slot's share of freed
 * tile pairs a card one value below that slot's running card, picked at random by PickLowerCard in
 * the slot's suit bit 1 << s. CanPairOnSlots allows a pair only onto a suit-sharing slot showing
 * the next value up. OnPairRemoved records each such slot's old face for Undo and then shows the
 * removed card there.
 */
#include "layoutsolitare3.h"

#include <cmath>

#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "game/layout/tilesets.h"

namespace {

constexpr int32_t kValues = 13, kDeckSize = 52;
constexpr int32_t kSlotY = 725;
constexpr int32_t kSlotX[LayoutSolitare3_t::kSlotCount] = {486, 561, 636, 711};

} // namespace

LayoutSolitare3_t::LayoutSolitare3_t() {
    SlotPanelKind = 4;
    std::vector<std::pair<int32_t, int32_t>> positions;
    for (int32_t x : kSlotX)
        positions.push_back({x, kSlotY});
    CreateSlots(positions);
}

int32_t LayoutSolitare3_t::Undo() {
    return UndoQuietly([this](const UndoRecord& record) {
        // A slot record keeps the slot index in its tile field. A nonzero face is shown again
        // through the tileset; face 0 only restarts the fade.
        if (record.tile < 0 || static_cast<size_t>(record.tile) >= slots.size()) return;
        LayoutSlot& slot = slots[static_cast<size_t>(record.tile)];
        if (record.face != 0) return ShowSlot(slot, record.face, record.face - 1);
        slot.face = 0;
        slot.tween.Start(0.0f, 1.0f, kSlotFadeIn, true);
    });
}

void LayoutSolitare3_t::DrawSlots() {
    DrawFilledSlots();
}

void LayoutSolitare3_t::UpdateSlots(float seconds) {
    UpdateFilledSlots(seconds);
}

void LayoutSolitare3_t::Deal(bool requireMove) {
    StartDeal();
    int32_t running[kSlotCount];
    for (int32_t s = 0; s < kSlotCount; ++s) {
        LayoutSlot& slot = slots[static_cast<size_t>(s)];
        const int32_t top = kValues * (s + 1);
        if (slot.face == -1) ShowSlot(slot, top, top - 1);
        running[s] = slot.face;
    }
    const auto next = [&](int32_t s) {
        // Each slot's running card steps down one value per pair it receives.
        running[s] = PickLowerCard(running[s] - 1, 1 << s);
        return running[s];
    };
    DealRule rule;
    rule.pair = [&](size_t i, size_t n) {
        // Pairs are split into four blocks by index: with n = 8, g = 2, so pairs 0-1 go to slot 0,
        // 2-3 to slot 1 and so on. Both tiles of a pair get the same card.
        const float g = static_cast<float>(n) / kSlotCount;
        const int32_t s = static_cast<int32_t>(std::floor(double(i) / double(g))) % kSlotCount;
        const int32_t card = next(s);
        return std::pair{card, card};
    };
    // Pairs and single tiles left over after the blocks all take slot 0's next card.
    rule.leftoverPair = [&]() {
        const int32_t card = next(0);
        return std::pair{card, card};
    };
    rule.leftoverSingle = [&]() { return next(0); };
    // The dealer checks for moves with plain same-card pairs; the slot-aware list is built only
    // after the deal.
    rule.rebuild = [this]() { RebuildPlainPairs(); };
    DealByRule(rule, requireMove);
    ApplySpecialTileImages();
    RebuildPairs();
}

void LayoutSolitare3_t::ClearSlots() {
    for (LayoutSlot& slot : slots)
        slot.face = -1;
}

bool LayoutSolitare3_t::Matches(int32_t a, int32_t b, bool byFace) {
    const TileInfo* first = EntryOfFace(byFace ? a : Tile(a).face);
    const TileInfo* second = EntryOfFace(byFace ? b : Tile(b).face);
    return first && second && first->group == second->group && first->mast == second->mast;
}

void LayoutSolitare3_t::RebuildPairs() {
    RebuildPairsBy([this](int32_t a, int32_t b) { return CanPairOnSlots(a, b); });
}

bool LayoutSolitare3_t::CanRemovePair(int32_t a, int32_t b) {
    return CanPairOnSlots(a, b) && BothFree(a, b);
}

void LayoutSolitare3_t::OnPairRemoved(int32_t candidateTile, int32_t selectedTile) {
    const int32_t tile = selectedTile >= 0 ? selectedTile : candidateTile;
    if (tile < 0) return;
    const int32_t face = Tile(tile).face;
    const TileInfo* card = EntryOfFace(face);
    if (!card) return;
    for (size_t s = 0; s < slots.size(); ++s) {
        LayoutSlot& slot = slots[s];
        // Only filled slots with an entry that shares a suit bit with the removed card change.
        if (slot.face == -1 || !slot.entry || (slot.entry->mast & card->mast) == 0) continue;
        RecordSlotChange(static_cast<int32_t>(s), slot.face);
        ShowSlot(slot, face, face - 1);
    }
}

void LayoutSolitare3_t::RebuildPlainPairs() {
    Layout_t::RebuildPairs();
}

bool LayoutSolitare3_t::CanPairOnSlots(int32_t a, int32_t b) {
    const TileInfo* first = EntryOfFace(Tile(a).face);
    const TileInfo* second = EntryOfFace(Tile(b).face);
    if (!first || !second) return false;
    // Unless both cards are ordinary with equal value and suit, the pair is allowed only when both
    // entries are pair-only.
    if (first->type != TileType::Ordinary || second->type != TileType::Ordinary ||
        first->group != second->group || first->mast != second->mast)
        return first->type == TileType::PairOnly && second->type == TileType::PairOnly;
    bool anyFilled = false;
    for (const LayoutSlot& slot : slots) {
        if (slot.face == -1) continue;
        anyFilled = true;
        if (!slot.entry || (slot.entry->mast & first->mast) == 0) continue;
        const int32_t h = slot.entry->group, d = first->group;
        // Slot value h must be one above card value d, or d - h must equal 12: a slot showing 5
        // takes a 4, and a slot showing 1 takes a 13.
        if (h - d == 1 || d - h == kValues - 1) return true;
    }
    // Filled slots without an entry still mark the slots as filled.
    return !anyFilled;
}

int32_t LayoutSolitare3_t::PickLowerCard(int32_t a, int32_t suitBits) {
    const std::vector<TileInfo>* entries = GetTileInfos();
    const int32_t size = entries ? static_cast<int32_t>(entries->size()) : 0;
    int32_t value = a;
    // A running card of value 1 gives a = 0, which reads as 52. With a 52-face tileset the
    // candidates are 52, 13, 26 and 39, since faces past 52 wrap modulo the tileset size.
    if (value == kDeckSize + 1) value = size;
    if (value == 0) value = kDeckSize;
    std::vector<int32_t> counted;
    // Tries the same value in each of the four 13-face runs; for a = 12 that means faces 12, 25,
    // 38 and 51.
    for (int32_t k = 0, face = value; k < 4; ++k, face += kValues) {
        if (face > kDeckSize && size > 0) face %= size;
        const TileInfo* card = EntryOfFace(face);
        if (card && (card->mast & suitBits) != 0) counted.push_back(face);
    }
    if (counted.empty()) {
        KS50::WriteLog(KS50::KString::Printf(
            "LayoutSolitare3_t::PickLowerCard: no card like face %d in suits %d; %d returned", a,
            suitBits, a));
        return a;
    }
    return counted[static_cast<size_t>(
        KS50::RandRange(0, static_cast<int32_t>(counted.size()) - 1))];
}
