#pragma once
// The crossed-lines game: a move takes two matching pairs at once, and only
// when the line between the tiles of one pair crosses the line between the
// tiles of the other. The player marks one pair (its line is drawn), then
// selects the second; a line to the tile under the cursor shows whether the
// move would go.

#include <array>

#include "game/layout/layout.h"
#include "game/presentation/linedrawer.h"

class LayoutCrossedLines_t : public Layout_t {
public:
    // Two pairs of one move.
    using DoublePair = std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>;
    // The line drawers by their descriptions' names, in this order.
    enum Line { kMarked, kPending, kMarkedRed, kPendingRed, kLineCount };

    // The drawers are set up from the interface descriptions up to the first
    // one missing; the later ones draw nothing.
    LayoutCrossedLines_t();

    // Click 1 marks M1, click 2 on a match marks M2 (else replaces M1), click
    // 3 selects, click 4 removes both pairs when their lines cross or clears
    // the marks and the selection. Type-6 pairs go without a second pair.
    bool OnClick(int32_t x, int32_t y, TTool* tool) override;
    using Layout_t::OnClick;
    // The tiles, then the marked pair's line and the pending one.
    void DrawSelf() override;
    // The tiles of the first move that completes the marks and selection.
    void CollectMatching(std::vector<int32_t>& list) override;
    // Tiles freed together are dealt as crossing double pairs; up to 11
    // attempts while a move is required and none is left.
    void Deal(bool requireMove) override;
    // Every two removable pairs whose lines cross, as one move.
    void RebuildPairs() override;
    // The marked pair goes with the removed one.
    void OnPairRemoved(int32_t candidateTile, int32_t selectedTile) override;
    // As in the logical-pairs game: no change or remover tiles.
    void FixSpecialTiles() override;
    bool IsSelected(int32_t index) override;

    // Whether segment P-Q crosses segment R-S through the tiles' centres; a
    // touch counts, tiles in common or parallel segments never do.
    bool CrossTest(int32_t p, int32_t q, int32_t r, int32_t s) const;
    // Disjoint crossing double pairs of the tiles, in the order found; the
    // tiles left over are appended to `leftover` in list order.
    std::vector<DoublePair> FindCrossingQuads(const std::vector<int32_t>& tiles,
                                              std::vector<int32_t>& leftover) const;

    int32_t marked1 = -1, marked2 = -1;
    std::array<TLineDrawer, kLineCount> lines;

private:
    // Step 3 of the click, with no bonus mode.
    bool PickTile();
    bool RemoveTypeSixPair();
    // The fourth click would remove both pairs.
    bool IsValidMove(int32_t last);
    void DrawLine(Line line, int32_t from, int32_t to);
    void ClearMarks() { selected = marked1 = marked2 = -1; }
    // One attempt of the deal from the saved tiles: the faces given, the move
    // list rebuilt. The counter runs on from the last attempt.
    void DealAttempt(const std::vector<int32_t>& faces, uint32_t& counter,
                     const TileGrid& savedGrid, const std::vector<SavedTile>& savedTiles);
};
