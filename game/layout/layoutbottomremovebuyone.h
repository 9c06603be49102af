#pragma once
// The bottom-remove game: the slot below the board shows the face of a free
// tile, and a click on a free tile of that face takes it off alone. Matches
// of one picture in quick succession earn bonuses; when no free tile of the
// picture is left, the slot shows another.

#include "game/layout/layout.h"

class LayoutBottomRemoveBuyOne_t : public Layout_t {
public:
    static constexpr int32_t kSlotPanel = 5;
    static constexpr float kFirstMatchTime = 1.0e9f; // seconds: never runs out
    static constexpr float kStreakTime = 7.0f;       // seconds between matches

    LayoutBottomRemoveBuyOne_t();

    // A fitting free tile under the cursor goes alone; no tile is ever
    // selected and no bonus tile activated.
    bool OnClick(int32_t x, int32_t y, TTool* tool) override;
    using Layout_t::OnClick;
    void DrawSlots() override;
    // Fades the picture in and runs the streak down, while the tiles stand
    // still and no shuffle runs.
    void UpdateSlots(float seconds) override;
    // Faces from the shuffled face table by tile index, with no simulation;
    // then a new picture.
    void Deal(bool requireMove) override;
    // Every slot empty, its ring removed.
    void ClearSlots() override;
    // Equal faces, or both in the high group (tile faces from 44, given faces
    // from 45).
    bool Matches(int32_t a, int32_t b, bool byFace) override;
    // Every free fitting tile as a move of its own.
    void RebuildPairs() override;
    // Counts the streak of the removed tile's picture; an emptied slot shows
    // a new picture.
    void OnPairRemoved(int32_t candidateTile, int32_t selectedTile) override;
    void ResetState() override;

    // An ordinary or type-6 entry that matches a shown picture, or any such
    // entry while no picture is shown.
    bool FitsPicture(int32_t tile);
    // Free present tiles of type 0 or 6 whose faces match the face.
    int32_t CountFreeMatching(int32_t face);
    // Empty slots show faces of free tiles that no slot shows yet.
    void FillSlots();

private:
    // The slot's streak is over: counts and timer 0.
    static void EndStreak(LayoutSlot& slot);
    void NotifyRingRemove(int32_t slot);
};
