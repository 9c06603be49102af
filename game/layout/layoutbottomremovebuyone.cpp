/*
 * Runs a one-slot game under the board: the slot shows the face of a free tile, and a click on a
 * free tile that matches it removes that tile alone. FillSlots picks the shown face from shuffled
 * free tiles. FitsPicture and RebuildPairs decide from that face which tiles are moves.
 * OnPairRemoved counts matches in the slot's counters and timer, which UpdateSlots runs down. When
 * no free matching tile is left, the slot empties and FillSlots shows another face.
 */
#include "layoutbottomremovebuyone.h"

#include <algorithm>

#include "game/support/shuffle.h"
#include "game/layout/tilesets.h"

namespace {

// Screen position of the single slot created in the constructor.
constexpr int32_t kSlotX = 586, kSlotY = 725;
constexpr int32_t kHighGroup = 44; // 0-based faces from here on all match
// The slot record's counters.
constexpr int32_t kFreeMatches = 0, kMatches = 1;

// Ordinary and PairOnly tiles are the only ones that can be removed or shown.
bool IsPlayable(int32_t type) {
    return type == TileType::Ordinary || type == TileType::PairOnly;
}

// A face of -1 marks an empty slot.
bool IsFilled(const LayoutSlot& slot) {
    return slot.face != -1;
}

} // namespace

LayoutBottomRemoveBuyOne_t::LayoutBottomRemoveBuyOne_t() {
    SlotPanelKind = kSlotPanel;
    CreateSlots({{kSlotX, kSlotY}});
    // Starts with the slot empty; Deal and ResetState fill it.
    ClearSlots();
}

bool LayoutBottomRemoveBuyOne_t::OnClick(int32_t, int32_t, TTool*) {
    // Bonus modes are never handled here, so such a click does nothing.
    if (bonusMode != kNoBonusMode) return false;
    if (hoveredTile >= 0 && IsTileUncovered(hoveredTile) && !IsFreeSide(hoveredTile) &&
        layoutListener)
        layoutListener->OnTileBlocked();
    if (candidate < 0) return false;
    // A lone fitting free tile is a whole move. Clearing selected first makes RemoveSelectedPair
    // take just the candidate.
    if (FitsPicture(candidate) && IsTileUncovered(candidate) && IsFreeSide(candidate)) {
        selected = -1;
        RemoveSelectedPair();
        return true;
    }
    if (layoutListener) layoutListener->OnPairMismatch();
    return false;
}

void LayoutBottomRemoveBuyOne_t::DrawSlots() {
    DrawFilledSlots();
}

void LayoutBottomRemoveBuyOne_t::UpdateSlots(float seconds) {
    // Both timers and tweens freeze while the layout is not fully shown or an effect is running.
    if (fadeState != kShown || effectKind != 0) return;
    for (size_t i = 0; i < slots.size(); ++i) {
        LayoutSlot& slot = slots[i];
        if (!IsFilled(slot)) continue;
        slot.tween.Advance(seconds);
        // A timer at or below zero means no streak is running.
        if (slot.slotTimer <= 0.0f) continue;
        slot.slotTimer -= seconds;
        // Example: a timer of 7 s with 0.5 s frames reaches 0 on the fourteenth update.
        if (slot.slotTimer > 0.0f) continue;
        // The picture stays; its streak is over.
        EndStreak(slot);
        NotifyRingRemove(static_cast<int32_t>(i));
    }
}

// Faces are handed out by tile index modulo the shuffled list's length. Example: with 36 faces,
// tile 40 gets faces[4]. Skipped tiles still use up their index.
void LayoutBottomRemoveBuyOne_t::Deal(bool) {
    StartDeal();
    std::vector<int32_t> faces;
    GetFaceList(faces);
    StandardShuffle(faces);
    const size_t n = faces.size();
    for (int32_t tile = 0; tile < itemCount && n > 0; ++tile)
        if (Tile(tile).present && Tile(tile).type == TileType::Ordinary)
            SetFace(tile, faces[static_cast<size_t>(tile) % n]);
    removableCount = CountRemovable();
    ApplySpecialTileImages();
    ClearSlots();
    // The slot is cleared before filling, so the new face is chosen from the fresh deal.
    FillSlots();
    RebuildPairs();
}

void LayoutBottomRemoveBuyOne_t::ClearSlots() {
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].face = -1;
        EndStreak(slots[i]);
        NotifyRingRemove(static_cast<int32_t>(i));
    }
}

// With byFace both values are shifted down by one before comparing; otherwise they are tile
// indices and their faces are used. Any two values at or above kHighGroup match. Example: byFace
// 50 and 47 give 49 and 46, both in the high group, so they match.
bool LayoutBottomRemoveBuyOne_t::Matches(int32_t a, int32_t b, bool byFace) {
    const int32_t faceA = byFace ? a - 1 : Tile(a).face;
    const int32_t faceB = byFace ? b - 1 : Tile(b).face;
    return (faceA >= kHighGroup && faceB >= kHighGroup) || faceA == faceB;
}

void LayoutBottomRemoveBuyOne_t::RebuildPairs() {
    hintIndex = -1;
    pairs.clear();
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        const TileCell& t = Tile(tile);
        if (t.present && IsPlayable(t.type) && FitsPicture(tile) && IsTileUncovered(tile) &&
            IsFreeSide(tile))
            pairs.push_back({{tile, -1}});
    }
    StandardShuffle(pairs);
}

void LayoutBottomRemoveBuyOne_t::OnPairRemoved(int32_t candidateTile, int32_t) {
    // The face is read from the removed tile to find the slot that shows it.
    const int32_t face = Tile(candidateTile).face;
    for (size_t i = 0; i < slots.size(); ++i) {
        LayoutSlot& slot = slots[i];
        if (!IsFilled(slot) || slot.face != face) continue;
        const int32_t left = CountFreeMatching(face);
        const int32_t matches = ++slot.slotValues[kMatches];
        // While free matching tiles remain, the first match adds the ring and each later one earns
        // bonus points. Every match restarts the streak timer at kStreakTime.
        if (left > 0) {
            if (layoutListener && matches == 1)
                layoutListener->OnTileRingAdd(&slot, static_cast<int32_t>(i));
            else if (layoutListener)
                layoutListener->OnTileBonusPoints(&slot);
            slot.slotTimer = kStreakTime;
            continue;
        }
        // Once the face runs out, bonus points are given only if more than one free tile matched
        // when the face was shown. The slot is then emptied.
        if (layoutListener && slot.slotValues[kFreeMatches] > 1)
            layoutListener->OnTileBonusPoints(&slot);
        slot.face = -1;
        EndStreak(slot);
        NotifyRingRemove(static_cast<int32_t>(i));
    }
    FillSlots();
}

void LayoutBottomRemoveBuyOne_t::ResetState() {
    Layout_t::ResetState();
    // The reset layout gets a fresh face in the slot.
    FillSlots();
}

bool LayoutBottomRemoveBuyOne_t::FitsPicture(int32_t tile) {
    const int32_t face = Tile(tile).face;
    const TileInfo* entry = EntryOfFace(face);
    // A face without a playable table entry never fits.
    if (!entry || !IsPlayable(entry->type)) return false;
    // With no face shown, every playable tile fits.
    if (std::none_of(slots.begin(), slots.end(), IsFilled)) return true;
    for (const LayoutSlot& slot : slots)
        if (IsFilled(slot) && Matches(face, slot.face, true)) return true;
    return false;
}

int32_t LayoutBottomRemoveBuyOne_t::CountFreeMatching(int32_t face) {
    int32_t count = 0;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        const TileCell& t = Tile(tile);
        if (t.present && IsPlayable(t.type) && IsTileUncovered(tile) && IsFreeSide(tile) &&
            Matches(t.face, face, true))
            ++count;
    }
    return count;
}

// Faces already shown are skipped, so a second slot does not repeat them. The free tiles are
// shuffled, so the shown face is chosen at random among them.
void LayoutBottomRemoveBuyOne_t::FillSlots() {
    std::vector<int32_t> shown;
    for (const LayoutSlot& slot : slots)
        if (IsFilled(slot)) shown.push_back(slot.face);
    std::vector<int32_t> candidates;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        const TileCell& t = Tile(tile);
        if (t.present && IsPlayable(t.type) && IsTileUncovered(tile) && IsFreeSide(tile))
            candidates.push_back(tile);
    }
    StandardShuffle(candidates);
    for (int32_t tile : candidates) {
        const int32_t face = Tile(tile).face;
        if (std::find(shown.begin(), shown.end(), face) != shown.end()) continue;
        const auto empty = std::find_if_not(slots.begin(), slots.end(), IsFilled);
        if (empty == slots.end()) continue;
        ShowSlot(*empty, face, face - 1);
        // The free match count is taken when the face is shown; OnPairRemoved compares against it
        // when the face runs out.
        empty->slotValues[kFreeMatches] = CountFreeMatching(face);
        empty->slotValues[kMatches] = 0;
        // The first match has no time limit; later matches must come within kStreakTime.
        empty->slotTimer = kFirstMatchTime;
    }
    // Which tiles fit depends on the shown face, so the moves are rebuilt.
    RebuildPairs();
}

void LayoutBottomRemoveBuyOne_t::EndStreak(LayoutSlot& slot) {
    slot.slotTimer = 0.0f;
    slot.slotValues[kMatches] = slot.slotValues[kFreeMatches] = 0;
}

void LayoutBottomRemoveBuyOne_t::NotifyRingRemove(int32_t slot) {
    if (layoutListener) layoutListener->OnTileRingRemove(&slots[static_cast<size_t>(slot)], slot);
}
