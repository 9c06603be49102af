/*
 * Plays the game in which one move removes two matching pairs whose connecting lines cross.
 * CrossTest decides crossing from the tiles' centres, and RebuildPairs combines the base class's
 * single pairs into crossing double pairs. Deal fills the board layer by layer, so tiles freed
 * together get their faces as crossing quads. Clicks move through marked1, marked2 and selected in
 * turn. The lines between them are drawn each frame, in red when the hovered tile would not
 * complete a valid move.
 */
#include "layoutcrossedlines.h"

#include <algorithm>

#include "game/support/shuffle.h"
#include "game/ui/uiinfoholder.h"

namespace {

constexpr int32_t kMaxDealAttempts = 11;
// Offset added to both ends of every drawn line.
constexpr int32_t kLineShiftX = 5, kLineShiftY = -5;
// Record names in the order of the Line enum: marked, pending, then their red forms.
constexpr const char* kLineNames[] = {"layline1", "layline2", "layline1red", "layline2red"};

// 64-bit coordinates keep the cross products from overflowing.
struct IntPoint {
    int64_t x, y;
};

// Z component of the 2-D cross product; its sign gives the orientation and zero means parallel.
int64_t Cross(IntPoint a, IntPoint b) {
    return a.x * b.y - a.y * b.x;
}

IntPoint Minus(IntPoint a, IntPoint b) {
    return {a.x - b.x, a.y - b.y};
}

// Whether the tile is in any pair of the move.
bool Contains(const std::vector<std::pair<int32_t, int32_t>>& move, int32_t tile) {
    for (const auto& [first, second] : move)
        if (first == tile || second == tile) return true;
    return false;
}

} // namespace

LayoutCrossedLines_t::LayoutCrossedLines_t() {
    for (int32_t line = 0; line < kLineCount; ++line) {
        const TUIBaseBox* record = InterfaceInfo.Find(kLineNames[line]);
        // A missing record ends setup, so this and all later drawers stay unset.
        if (!record) break;
        lines[static_cast<size_t>(line)].Setup(*record);
    }
}

bool LayoutCrossedLines_t::OnClick(int32_t, int32_t, TTool*) {
    // The swap mode is the base click's; the other modes never start here.
    if (bonusMode != kNoBonusMode) return Layout_t::OnClick();
    messageText.clear();
    // The listener hears about an uncovered tile with no free side, even when the click goes on.
    if (hoveredTile >= 0 && IsTileUncovered(hoveredTile) && !IsFreeSide(hoveredTile) &&
        layoutListener)
        layoutListener->OnTileBlocked();
    if (selected >= 0 && candidate >= 0 && candidate != selected) {
        // The candidate is the fourth tile; it completes the move only with a marked pair and a
        // selection.
        if (IsValidMove(candidate)) {
            RemoveSelectedPair();
            return true;
        }
        // The tile clicked stays the candidate and starts a new mark.
        ClearMarks();
        if (layoutListener) layoutListener->OnPairMismatch();
    }
    // After a mismatch the marks are cleared, so PickTile makes the clicked tile the new marked1.
    return PickTile();
}

bool LayoutCrossedLines_t::IsValidMove(int32_t last) {
    const int32_t s = selected;
    // Each of the four tiles must exist, and neither of the second pair may be one of the marked
    // pair.
    if (s < 0 || last < 0 || marked1 < 0 || marked2 < 0) return false;
    if (last == marked1 || last == marked2 || s == marked1 || s == marked2) return false;
    return CanRemovePair(last, s) && CanRemovePair(marked2, marked1) &&
           CrossTest(last, s, marked2, marked1);
}

bool LayoutCrossedLines_t::PickTile() {
    if (candidate < 0 || !IsSelectable(candidate)) {
        if (layoutListener) layoutListener->OnPairMismatch();
        return false;
    }
    const int32_t type = Tile(candidate).type;
    if (TileType::IsBonus(type)) {
        ActivateBonusTile();
        ClearMarks();
        return false;
    }
    // The message text is set here and cleared at the start of each click.
    if (type == TileType::Target) messageText = "needcollhere";
    const auto mark = [this](int32_t& target) {
        target = candidate;
        if (layoutListener) layoutListener->OnTileSelected(&Tile(candidate), this);
    };
    // First pick marks marked1. Picking marked1 again, or any tile once both marks exist, selects
    // it. Otherwise a tile matching marked1 becomes marked2, and any other tile replaces marked1.
    if (marked1 < 0) {
        mark(marked1);
    } else if (candidate == marked1 || marked2 >= 0) {
        selected = candidate;
        NotifySelection();
    } else {
        mark(Matches(candidate, marked1, false) ? marked2 : marked1);
    }
    if (RemoveTypeSixPair()) return true;
    // The candidate is consumed; the next click supplies a new one.
    candidate = -1;
    return true;
}

bool LayoutCrossedLines_t::RemoveTypeSixPair() {
    const auto bothSix = [this](int32_t a, int32_t b) {
        return Tile(a).type == TileType::PairOnly && Tile(b).type == TileType::PairOnly;
    };
    // A PairOnly pair goes without a second pair, whether it is the selection plus the candidate
    // or the two marks.
    if (selected >= 0 && candidate >= 0 && selected != candidate &&
        CanRemovePair(candidate, selected) && bothSix(candidate, selected)) {
        RemoveSelectedPair();
        return true;
    }
    if (marked1 < 0 || marked2 < 0 || marked1 == marked2 || !CanRemovePair(marked2, marked1) ||
        !bothSix(marked1, marked2))
        return false;
    // The marked pair is turned into the selection so that RemoveSelectedPair can take it.
    candidate = marked2;
    selected = marked1;
    RemoveSelectedPair();
    marked1 = marked2 = -1;
    return true;
}

void LayoutCrossedLines_t::DrawSelf() {
    Layout_t::DrawSelf();
    if (!visible) return;
    // Validity is judged with the hovered tile as the fourth tile, so the colour follows the
    // cursor.
    const bool valid = IsValidMove(hoveredTile);
    if (marked1 >= 0 && marked2 >= 0) DrawLine(valid ? kMarked : kMarkedRed, marked1, marked2);
    if (selected >= 0 && hoveredTile >= 0)
        DrawLine(valid ? kPending : kPendingRed, selected, hoveredTile);
}

void LayoutCrossedLines_t::DrawLine(Line line, int32_t from, int32_t to) {
    TLineDrawer& drawer = lines[static_cast<size_t>(line)];
    const TileCell& a = Tile(from);
    const TileCell& b = Tile(to);
    // Centres are cut to whole pixels before the shift.
    drawer.SetPoints(static_cast<int32_t>(a.centreX) + kLineShiftX,
                     static_cast<int32_t>(a.centreY) + kLineShiftY,
                     static_cast<int32_t>(b.centreX) + kLineShiftX,
                     static_cast<int32_t>(b.centreY) + kLineShiftY);
    drawer.Draw();
}

void LayoutCrossedLines_t::CollectMatching(std::vector<int32_t>& list) {
    // The known tiles are the marks and then the selection. The first move that contains all of
    // them supplies the rest.
    if (marked1 < 0) return;
    std::vector<int32_t> known = {marked1};
    if (marked2 >= 0) known.push_back(marked2);
    if (marked2 >= 0 && selected >= 0) known.push_back(selected);
    for (const auto& move : pairs) {
        if (!std::all_of(known.begin(), known.end(),
                         [&move](int32_t tile) { return Contains(move, tile); }))
            continue;
        for (const auto& [first, second] : move)
            for (int32_t tile : {first, second}) {
                if (std::find(known.begin(), known.end(), tile) != known.end()) continue;
                list.push_back(tile);
                // With three tiles known only the fourth is missing.
                if (known.size() == 3) return;
            }
        // Only the first move that contains every known tile is used.
        return;
    }
}

void LayoutCrossedLines_t::Deal(bool requireMove) {
    StartDeal();
    // Marks and selection are reset, since the old tiles get new faces.
    selected = candidate = marked1 = marked2 = -1;
    pairs.clear();
    hintIndex = -1;
    std::vector<int32_t> faces;
    GetFaceList(faces);
    StandardShuffle(faces);
    // The grid and each tile's presence and type are saved, because every attempt removes tiles
    // while dealing and must start from the same board.
    const TileGrid savedGrid = grid;
    std::vector<SavedTile> savedTiles;
    savedTiles.reserve(kMaxTiles);
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        savedTiles.push_back({Tile(tile).present, Tile(tile).type});
    uint32_t counter = 0;
    for (int32_t attempt = 1; attempt <= kMaxDealAttempts; ++attempt) {
        DealAttempt(faces, counter, savedGrid, savedTiles);
        // Stops at the first attempt that leaves a move, or after one attempt when no move is
        // required; the last attempt stands either way.
        if (!requireMove || !pairs.empty()) break;
    }
    ApplySpecialTileImages();
}

void LayoutCrossedLines_t::DealAttempt(const std::vector<int32_t>& faces, uint32_t& counter,
                                       const TileGrid& savedGrid,
                                       const std::vector<SavedTile>& savedTiles) {
    if (faces.empty()) return;
    std::vector<std::pair<int32_t, int32_t>> assignments; // (tile, face)
    // Face ahead of the running counter, wrapping around the list. Example: with 6 faces and
    // counter 4, face(0) is faces[4] and face(1) is faces[5].
    const auto face = [&faces, &counter](uint32_t ahead) {
        return faces[(counter + ahead) % faces.size()];
    };
    // Each quad uses two faces: one for both tiles of its first pair, the next for both of its
    // second pair.
    const auto give = [&](const std::vector<DoublePair>& quads) {
        for (const auto& [first, second] : quads) {
            assignments.insert(assignments.end(), {{first.first, face(0)},
                                                   {first.second, face(0)},
                                                   {second.first, face(1)},
                                                   {second.second, face(1)}});
            counter += 2;
        }
    };
    std::vector<int32_t> leftover;
    RestoreTiles(savedGrid, savedTiles);
    // Each pass takes the currently free tiles, deals crossing quads among them, and removes them
    // so the next tiles become free. Passes continue until ListFreeTiles returns false. Tiles left
    // out of every quad collect in leftover.
    for (std::vector<int32_t> free; (free.clear(), ListFreeTiles(free));) {
        StandardShuffle(free);
        give(FindCrossingQuads(free, leftover));
        for (int32_t tile : free)
            RemoveTile(tile, 0, false, false);
    }
    // The board is restored before the leftovers are combined across passes.
    RestoreTiles(savedGrid, savedTiles);
    std::vector<int32_t> rest;
    const std::vector<DoublePair> quads = FindCrossingQuads(leftover, rest);
    // Tiles still without a quad are paired in list order, one face per pair. An odd last tile
    // gets a face without the counter moving on.
    for (size_t k = 0; k < rest.size(); k += 2) {
        assignments.push_back({rest[k], face(0)});
        if (k + 1 == rest.size()) break;
        assignments.push_back({rest[k + 1], face(0)});
        ++counter;
    }
    give(quads);
    std::vector<bool> faced(kMaxTiles, false);
    for (const auto& [tile, given] : assignments)
        faced[static_cast<size_t>(tile)] = true;
    // The next attempt's counter starts from the number of the first itemCount tiles that got no
    // face here.
    counter = static_cast<uint32_t>(std::count(faced.begin(), faced.begin() + itemCount, false));
    for (const auto& [tile, given] : assignments)
        SetFace(tile, given);
    ApplySpecialTileImages();
    RebuildPairs();
    removableCount = CountRemovable();
}

void LayoutCrossedLines_t::RebuildPairs() {
    Layout_t::RebuildPairs();
    if (pairs.empty()) return;
    // Each base move holds one pair in entry 0. Every two such pairs whose lines cross become one
    // move, so n pairs take n(n-1)/2 tests.
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> single = std::move(pairs);
    pairs.clear();
    hintIndex = -1;
    for (size_t h = 0; h < single.size(); ++h)
        for (size_t j = h + 1; j < single.size(); ++j) {
            const auto& a = single[h][0];
            const auto& b = single[j][0];
            if (CrossTest(a.first, a.second, b.first, b.second)) pairs.push_back({a, b});
        }
    StandardShuffle(pairs);
}

void LayoutCrossedLines_t::OnPairRemoved(int32_t, int32_t) {
    // A type-6 pair removed through the marks is gone already: it is not
    // recorded, and so not scored, a second time.
    for (int32_t tile : {marked2, marked1})
        if (tile >= 0 && Tile(tile).present) RemoveTile(tile, UndoRecord::kRemoved, true, true);
    marked1 = marked2 = -1;
}

void LayoutCrossedLines_t::FixSpecialTiles() {
    MakeChangeAndRemoverOrdinary();
}

bool LayoutCrossedLines_t::IsSelected(int32_t index) {
    return index >= 0 && (index == selected || index == marked1 || index == marked2);
}

bool LayoutCrossedLines_t::CrossTest(int32_t p, int32_t q, int32_t r, int32_t s) const {
    // Segments with a tile in common never count as crossing.
    if (p == q || p == r || p == s || q == r || q == s || r == s) return false;
    const auto point = [this](int32_t tile) {
        const TileCell& t = Tile(tile);
        return IntPoint{static_cast<int32_t>(t.centreX), static_cast<int32_t>(t.centreY)};
    };
    const IntPoint P = point(p), Q = point(q), R = point(r), S = point(s);
    // Solves P + t(Q-P) = R + u(S-R). Both must lie in [0, 1]. Example: P(0,0), Q(10,10), R(0,10),
    // S(10,0) give d = 200 and t = u = 0.5, so the segments cross at (5,5).
    const int64_t d = Cross(Minus(P, Q), Minus(S, R));
    // Parallel or collinear segments give d = 0 and never cross.
    if (d == 0) return false;
    const float t = static_cast<float>(Cross(Minus(P, R), Minus(S, R))) / static_cast<float>(d);
    const float u = static_cast<float>(Cross(Minus(P, Q), Minus(P, R))) / static_cast<float>(d);
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

std::vector<LayoutCrossedLines_t::DoublePair>
LayoutCrossedLines_t::FindCrossingQuads(const std::vector<int32_t>& tiles,
                                        std::vector<int32_t>& leftover) const {
    std::vector<DoublePair> found;
    const size_t n = tiles.size();
    std::vector<bool> taken(n, false);
    // Greedy search over each four untaken tiles in list order. Once a tile is taken, the loops
    // that depend on it stop, so each tile joins at most one quad.
    for (size_t i = 0; n >= 4 && i < n; ++i)
        for (size_t j = i + 1; !taken[i] && j < n; ++j)
            for (size_t k = j + 1; !taken[i] && !taken[j] && k < n; ++k)
                for (size_t l = k + 1; !taken[i] && !taken[j] && !taken[k] && l < n; ++l) {
                    if (taken[l]) continue;
                    const int32_t q[4] = {tiles[i], tiles[j], tiles[k], tiles[l]};
                    // The three ways to split four tiles into two pairs.
                    static constexpr int32_t kSplits[3][4] = {
                        {0, 1, 2, 3}, {0, 3, 1, 2}, {0, 2, 1, 3}};
                    // The first split whose lines cross is kept. Example: for tiles at the corners
                    // of a square, the two diagonals form the crossing split.
                    for (const auto& split : kSplits) {
                        const int32_t a = q[split[0]], b = q[split[1]];
                        const int32_t c = q[split[2]], e = q[split[3]];
                        if (!CrossTest(a, b, c, e)) continue;
                        found.push_back({{a, b}, {c, e}});
                        taken[i] = taken[j] = taken[k] = taken[l] = true;
                        break;
                    }
                }
    // Untaken tiles keep their list order in leftover.
    for (size_t i = 0; i < n; ++i)
        if (!taken[i]) leftover.push_back(tiles[i]);
    return found;
}
