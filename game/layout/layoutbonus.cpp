// Layout_t's bonus tiles: swap, change and remover, each ending as one undo
// step that also brings the bonus tile back.
#include "layout.h"

namespace {} // namespace

// Records the bonus tile and both picked tiles in a fresh currentStep before anything changes, so
// one undo step brings all three back. The step is pushed only by ApplySwap, which must follow
// once the listener's swap effect is done.
void Layout_t::StartSwap() {
    // ApplySwap reads the two tiles from here, after ClearPicks below has run.
    swapTiles[0] = selected;
    swapTiles[1] = candidate;
    currentStep.clear();
    RecordUndo(bonusTile, UndoRecord::kRemoved);
    RecordUndo(selected, UndoRecord::kRemoved);
    RecordUndo(candidate, UndoRecord::kRemoved);
    RemoveTile(bonusTile, UndoRecord::kRemoved, true, true);
    if (layoutListener)
        layoutListener->OnSwapBonus(&Tile(selected), &Tile(candidate), &Tile(bonusTile), this);
    // The listener's swap effect shows the two tiles until ApplySwap.
    for (int32_t tile : swapTiles)
        if (Tile(tile).image) Tile(tile).image->visible = false;
    ClearPicks();
}

void Layout_t::ApplySwap() {
    // With a negative entry the faces are not exchanged, but the recorded step is still pushed and
    // the bonus mode still ends.
    if (swapTiles[0] >= 0 && swapTiles[1] >= 0) {
        // The first face is kept before SetFace overwrites it. Example: faces 7 and 12 become 12
        // and 7.
        const int32_t first = Tile(swapTiles[0]).face;
        SetFace(swapTiles[0], Tile(swapTiles[1]).face);
        SetFace(swapTiles[1], first);
        for (int32_t tile : swapTiles)
            if (Tile(tile).image) Tile(tile).image->visible = true;
    }
    undoHistory.push_back(currentStep);
    RebuildPairs();
    bonusMode = kNoBonusMode;
    if (layoutListener) layoutListener->OnSwapApplied();
    UpdateBlocked();
}

// Every present tile other than the selected one whose face matches the candidate's face takes the
// selected tile's face. The candidate itself is included. The bonus tile and all changed tiles
// form one undo step, pushed at once.
void Layout_t::ApplyChange() {
    // Both faces are read before the loop, because the loop rewrites the candidate's face along
    // with the others.
    const int32_t oldFace = Tile(candidate).face;
    const int32_t newFace = Tile(selected).face;
    currentStep.clear();
    RecordUndo(bonusTile, UndoRecord::kRemoved);
    std::vector<int32_t> changed;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        if (tile == selected || !Tile(tile).present || !Matches(Tile(tile).face, oldFace, true))
            continue;
        changed.push_back(tile);
        // Recorded before SetFace, so the undo step holds the old face.
        RecordUndo(tile, UndoRecord::kRemoved);
        SetFace(tile, newFace);
    }
    RemoveTile(bonusTile, UndoRecord::kRemoved, true, true);
    if (layoutListener) layoutListener->OnChangeBonus(changed, &Tile(bonusTile), this);
    undoHistory.push_back(currentStep);
    ClearPicks();
    RebuildPairs();
    bonusMode = kNoBonusMode;
    if (layoutListener) layoutListener->OnChangeApplied();
}

// Only lists the present ordinary tiles that match the candidate's face and hands them to the
// listener. OnRemoverDone must follow to push currentStep and leave the bonus mode.
void Layout_t::StartRemover() {
    removerList.clear();
    const int32_t face = Tile(candidate).face;
    currentStep.clear();
    RecordUndo(bonusTile, UndoRecord::kRemoved);
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        const TileCell& t = Tile(tile);
        if (t.present && t.type == TileType::Ordinary && Matches(t.face, face, true))
            removerList.push_back(tile);
    }
    RemoveTile(bonusTile, UndoRecord::kRemoved, true, true);
    if (layoutListener) layoutListener->OnRemoverBonus(removerList, &Tile(bonusTile), this);
    ClearPicks();
}

void Layout_t::OnRemoverDone() {
    removerList.clear();
    undoHistory.push_back(currentStep);
    RebuildPairs();
    bonusMode = kNoBonusMode;
    if (layoutListener) layoutListener->OnRemoverApplied();
    UpdateBlocked();
}

TileCell* Layout_t::RemoverEntryTile(const std::vector<int32_t>& list, int32_t i) {
    // Null for an index outside the list, e.g. -1 or list.size().
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
    return &Tile(list[static_cast<size_t>(i)]);
}

// Turns every change and remover tile that has an image into an ordinary tile. If that count is
// odd, the first other tile with an image that is neither ordinary nor PairOnly is turned too, so
// the count becomes even. Example: three converted tiles leave odd true, and one more makes four.
void Layout_t::MakeChangeAndRemoverOrdinary() {
    bool odd = false;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        const TileCell& first = Tile(tile);
        if (!first.image ||
            (first.type != TileType::ChangeBonus && first.type != TileType::RemoverBonus))
            continue;
        SetTileType(tile, TileType::Ordinary);
        odd = !odd;
    }
    if (!odd) return;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        const TileCell& first = Tile(tile);
        if (!first.image || first.type == TileType::Ordinary || first.type == TileType::PairOnly)
            continue;
        SetTileType(tile, TileType::Ordinary);
        return;
    }
}
