// Layout_t's play: hover and click, the selection, the removal of a pair
// with its combo, and a tool dropped on a target tile.
#include "layout.h"

#include <algorithm>

namespace {

constexpr float kComboGap = 2.5f; // seconds; a removal sooner counts one more
// Reaching this combo count grants kTimeBonusSeconds once; StartDeal clears the flag for the next
// deal.
constexpr int32_t kTimeBonusCombo = 3;
constexpr float kTimeBonusSeconds = 30.0f;

} // namespace

bool Layout_t::OnHover(int32_t x, int32_t y, TTool*, bool&) {
    return OnHover(x, y);
}

bool Layout_t::OnClick(int32_t, int32_t, TTool*) {
    return OnClick();
}

// hoveredTile keeps the tile under the point even when it cannot be the candidate. Without a bonus
// mode the candidate must be uncovered and free at a side; in a bonus mode it must be ordinary.
// The hover image moves only when the candidate becomes a new tile, and the listener otherwise
// gets nullptr. Returns whether any tile is under the point.
bool Layout_t::OnHover(int32_t x, int32_t y) {
    const int32_t previous = candidate;
    const int32_t tile = TileAtPoint(x, y);
    candidate = hoveredTile = tile;
    if (tile >= 0 && bonusMode == kNoBonusMode && (!IsTileUncovered(tile) || !IsFreeSide(tile)))
        candidate = -1;
    // Bonus modes pick any ordinary tile, free or not.
    if (tile >= 0 && bonusMode != kNoBonusMode && Tile(tile).type != TileType::Ordinary)
        candidate = -1;
    const bool changed = candidate >= 0 && candidate != previous;
    if (changed) PlaceHoverImage(candidate);
    if (layoutListener) layoutListener->OnTileHover(changed ? &Tile(candidate) : nullptr);
    return tile >= 0;
}

// A selection plus a different candidate first tries to complete the pick by removal, swap or
// change. Failing that, the click falls through to picking the candidate as a new first tile, so a
// mismatch replaces the selection. OnTileBlocked covers a side-blocked tile, which OnHover never
// made the candidate.
bool Layout_t::OnClick() {
    messageText.clear();
    if (bonusMode == kNoBonusMode && hoveredTile >= 0 && IsTileUncovered(hoveredTile) &&
        !IsFreeSide(hoveredTile) && layoutListener)
        layoutListener->OnTileBlocked();
    if (selected >= 0 && candidate >= 0 && candidate != selected) {
        if (bonusMode == kSwapMode || bonusMode == kChangeMode ||
            (bonusMode == kNoBonusMode && CanRemovePair(candidate, selected)))
            return CompletePick();
        if (bonusMode == kNoBonusMode && layoutListener) layoutListener->OnPairMismatch();
    }
    if (bonusMode == kNoBonusMode) return PickTile();
    if (bonusMode == kSwapMode || bonusMode == kChangeMode) return PickBonusFirst();
    // The remover starts on any candidate once a remover bonus tile is held.
    if (bonusMode == kRemoverMode && candidate >= 0 && bonusTile >= 0) {
        StartRemover();
        return true;
    }
    return false;
}

bool Layout_t::CompletePick() {
    if (bonusMode == kNoBonusMode) {
        RemoveSelectedPair();
        return true;
    }
    // A swap or change needs the bonus tile that started its mode.
    if (bonusTile < 0) return false;
    if (bonusMode == kSwapMode)
        StartSwap();
    else
        ApplyChange();
    return true;
}

// A bonus tile is activated instead of selected, and the click returns false. A Target tile is
// selected with the message key needcollhere.
bool Layout_t::PickTile() {
    if (candidate < 0 || !IsSelectable(candidate)) {
        if (layoutListener) layoutListener->OnPairMismatch();
        return false;
    }
    const int32_t type = Tile(candidate).type;
    if (TileType::IsBonus(type)) {
        ActivateBonusTile();
        return false;
    }
    if (type == TileType::Target) messageText = "needcollhere";
    selected = candidate;
    candidate = -1;
    NotifySelection();
    return true;
}

// The free-tiles bonus is removed at once as its own undo step. Every bonus then passes through
// NotifySelection, which records bonusTile and the mode, before the picks are cleared.
void Layout_t::ActivateBonusTile() {
    currentStep.clear();
    if (Tile(candidate).type == TileType::FreeTilesBonus) {
        RemoveTile(candidate, UndoRecord::kFreeTilesBonus, true, true);
        undoHistory.push_back(currentStep);
    }
    selected = candidate;
    NotifySelection();
    selected = candidate = -1;
}

bool Layout_t::PickBonusFirst() {
    if (candidate < 0 || bonusTile < 0) return false;
    if (layoutListener) {
        if (bonusMode == kSwapMode)
            layoutListener->OnSwapFirstPicked();
        else
            layoutListener->OnChangeFirstPicked();
    }
    selected = candidate;
    NotifySelection();
    return true;
}

// Only ordinary, pair-only and target tiles get the selection image. A type listed in kStarts
// becomes bonusTile and clears the picks; every listed type but the free-tiles bonus also sets the
// bonus mode.
void Layout_t::NotifySelection() {
    if (selected < 0) {
        if (layoutListener) layoutListener->OnTileSelected(nullptr, this);
        return;
    }
    TileCell& tile = Tile(selected);
    if (tile.type == TileType::Ordinary || tile.type == TileType::PairOnly ||
        tile.type == TileType::Target)
        PlaceSelectionImage(selected);
    if (layoutListener) layoutListener->OnTileSelected(&tile, this);
    // Bonus type to the mode it starts and the kind it reports; the free-tiles
    // bonus keeps the mode.
    struct Start {
        int32_t type, mode, kind;
    };
    static constexpr int32_t kKeepMode = -1;
    static constexpr Start kStarts[] = {
        {TileType::SwapBonus, kSwapMode, LayoutListener::kBonusSwap},
        {TileType::ChangeBonus, kChangeMode, LayoutListener::kBonusChange},
        {TileType::RemoverBonus, kRemoverMode, LayoutListener::kBonusRemover},
        {TileType::FreeTilesBonus, kKeepMode, LayoutListener::kBonusFreeTiles}};
    for (const Start& start : kStarts) {
        if (start.type != tile.type) continue;
        bonusTile = selected;
        selected = candidate = -1;
        if (start.mode != kKeepMode) bonusMode = start.mode;
        if (layoutListener) layoutListener->OnBonusTile(start.kind, &Tile(bonusTile));
        return;
    }
}

// Both removals are recorded into currentStep, which becomes one undo step. OnPairRemoved runs
// before RebuildPairs, so a state it changes, such as the find-number target, is in place when the
// pairs are built. `second` is taken before the picks are cleared, and lastRemovalTime is set only
// after CountCombo has measured the gap.
void Layout_t::RemoveSelectedPair() {
    currentStep.clear();
    RemoveTile(selected, UndoRecord::kRemoved, true, true);
    RemoveTile(candidate, UndoRecord::kRemoved, true, true);
    OnPairRemoved(candidate, selected);
    RebuildPairs();
    const int32_t chained = UnlockChain(selected, candidate);
    TileCell* second = candidate >= 0 ? &Tile(candidate) : nullptr;
    if (layoutListener) {
        layoutListener->OnPairRemoved(second, this);
        if (chained > 0) layoutListener->OnChainUnlocked();
    }
    undoHistory.push_back(currentStep);
    selected = candidate = hoveredTile = hintIndex = -1;
    CountCombo(second);
    lastRemovalTime = clock;
    if (layoutListener) layoutListener->OnLayoutChanged();
}

// Starting from 0, removals 1.0 s, 2.0 s and 1.5 s apart give 1, 2 and 3. The second reports a
// combo, and the third also grants the time bonus; a gap of 2.5 s or more sets the counter back to
// 0.
void Layout_t::CountCombo(TileCell* second) {
    // While a time bonus runs, removals only count the combo down.
    if (timeBonusGiven) {
        comboCounter = std::max(comboCounter - 1, 0);
        return;
    }
    comboCounter = clock - lastRemovalTime < kComboGap ? comboCounter + 1 : 0;
    if (comboCounter >= 2 && layoutListener) layoutListener->OnCombo(comboCounter, second);
    if (comboCounter != kTimeBonusCombo) return;
    timeBonus = kTimeBonusSeconds;
    timeBonusGiven = true;
    if (layoutListener) layoutListener->OnTimeBonus(second);
}

void Layout_t::ClearPicks() {
    selected = candidate = hoveredTile = bonusTile = hintIndex = -1;
}

// Without a tool, the base object handles the press. With one, a failed TakePress returns false,
// while a failed CheckTool, a false CountToolUse, or a tile that is not a Target returns true with
// no change. A Target tile becomes pair-only before RunToolUse.
bool Layout_t::OnMouseDown(int32_t x, int32_t y, TTool* tool) {
    if (!tool) return TObject::OnMouseDown(x, y, tool);
    if (!TakePress(x, y, tool)) return false;
    if (!CheckTool(tool)) return true;
    const int32_t tile = TileAtPoint(x, y);
    if (!CountToolUse() || tile < 0 || Tile(tile).type != TileType::Target) return true;
    MakePairTile(tile);
    RunToolUse(x, y, tool);
    return true;
}

// The face is the one found for the pair-only type plus one, on all four cells, the same rule
// PlaceTile uses for special tiles.
void Layout_t::MakePairTile(int32_t tile) {
    const int32_t face = FindFaceByType(TileType::PairOnly) + 1;
    SetTileType(tile, TileType::PairOnly);
    for (int32_t cell = 0; cell < 4; ++cell)
        cells[static_cast<size_t>(tile) * 4 + cell].face = face;
    ApplySpecialTileImages();
}
