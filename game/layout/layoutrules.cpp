// The base game's rules on the layout: freedom, matching, available pairs,
// counts, hints and the tile under a point.
#include "layout.h"

#include <algorithm>

#include "game/support/shuffle.h"
#include "game/layout/tilesets.h"

namespace {

// Tileset positions (face minus one) from this index on count as group 0, which never matches a
// different face.
constexpr int32_t kGroupedPositions = 44; // entries from here on have no group
// Size in pixels of a tile's hit box in TileAtPoint, measured from the top-left of its screen
// rect.
constexpr int32_t kHitWidth = 58, kHitHeight = 69;

// Only groups 1 and 2 let two different faces match each other.
bool IsMatchingGroup(int32_t group) {
    return group == 1 || group == 2;
}

} // namespace

// A tile covers a 2x2 block of half-tile cells, so all four cells directly above it on the next
// layer must be empty. The top layer is always uncovered, and cells outside the grid read as
// empty.
bool Layout_t::IsUncovered(int32_t layer, int32_t row, int32_t column) const {
    if (layer == layerCount - 1) return true;
    return grid.At(layer + 1, row, column) == -1 && grid.At(layer + 1, row, column + 1) == -1 &&
           grid.At(layer + 1, row + 1, column) == -1 &&
           grid.At(layer + 1, row + 1, column + 1) == -1;
}

// Indices above itemCount count as uncovered without a grid test. Otherwise the position comes
// from the tile's first cell.
bool Layout_t::IsTileUncovered(int32_t tile) const {
    if (tile > itemCount) return true;
    const TileCell& first = Tile(tile);
    return IsUncovered(first.layer, first.row, first.column);
}

// Column 0 is always free. The left side counts only for an uncovered or out-of-range tile, and
// both cells in column - 1 on the tile's two rows must be empty. Otherwise the right side decides,
// with no coverage test: for a tile at column 4, row 2, that means cells (2,6) and (3,6).
bool Layout_t::IsFreeSide(int32_t tile) const {
    const TileCell& t = Tile(tile);
    if (t.column == 0) return true;
    if ((tile > itemCount || IsTileUncovered(tile)) &&
        grid.At(t.layer, t.row, t.column - 1) == -1 &&
        grid.At(t.layer, t.row + 1, t.column - 1) == -1)
        return true;
    return grid.At(t.layer, t.row, t.column + 2) == -1 &&
           grid.At(t.layer, t.row + 1, t.column + 2) == -1;
}

bool Layout_t::IsSelectable(int32_t tile) {
    if (tile <= itemCount && !IsTileUncovered(tile)) return false;
    return IsFreeSide(tile);
}

// A tile at column 0, or on or above the last layer, is never hidden. Otherwise it is hidden only
// when every cell of the 3x3 block on the next layer (rows row..row+2, columns column-1..column+1)
// is occupied.
bool Layout_t::IsBlocked(int32_t tile) const {
    const TileCell& t = Tile(tile);
    if (t.column == 0 || t.layer >= layerCount - 1) return false;
    for (int32_t row = t.row; row <= t.row + 2; ++row)
        for (int32_t column = t.column - 1; column <= t.column + 1; ++column)
            if (grid.At(t.layer + 1, row, column) != 1) return false;
    return true;
}

void Layout_t::UpdateBlocked() {
    // Walks all kMaxTiles slots, not just itemCount, so absent tiles are marked not drawn as well.
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        Tile(tile).drawn = Tile(tile).present && !IsBlocked(tile);
}

// Pair-only tiles are never greyed. The second argument is ignored.
bool Layout_t::IsGreyed(int32_t tile, int32_t) {
    if (Tile(tile).type == TileType::PairOnly) return false;
    return !IsSelectable(tile);
}

// With byFace set, a and b are faces; otherwise they are tile indices whose faces are read. Faces
// outside 1..tileset size, or a missing tileset, never match. Faces 3 and 7 that are both group 1
// match; both group 3 do not.
bool Layout_t::Matches(int32_t a, int32_t b, bool byFace) {
    const int32_t faceA = byFace ? a : Tile(a).face;
    const int32_t faceB = byFace ? b : Tile(b).face;
    const std::vector<TileInfo>* entries = GetTileInfos();
    const auto known = [entries](int32_t face) {
        return entries && face >= 1 && static_cast<size_t>(face) <= entries->size();
    };
    if (!known(faceA) || !known(faceB)) return false;
    if (faceA == faceB) return true;
    const auto group = [entries](int32_t face) {
        const int32_t position = face - 1;
        return position < kGroupedPositions ? (*entries)[static_cast<size_t>(position)].group : 0;
    };
    return group(faceA) == group(faceB) && IsMatchingGroup(group(faceA));
}

bool Layout_t::CanRemovePair(int32_t a, int32_t b) {
    return Matches(a, b, false) && BothFree(a, b);
}

// Equivalent to IsSelectable on both tiles.
bool Layout_t::BothFree(int32_t a, int32_t b) const {
    return IsTileUncovered(a) && IsTileUncovered(b) && IsFreeSide(a) && IsFreeSide(b);
}

// Appends to the list without clearing it, so the result is true if the list already held entries.
// Only ordinary tiles are listed.
bool Layout_t::ListFreeTiles(std::vector<int32_t>& list) const {
    for (int32_t tile = 0; tile < kMaxTiles; ++tile) {
        const TileCell& t = Tile(tile);
        if (t.present && t.type == TileType::Ordinary && IsTileUncovered(tile) && IsFreeSide(tile))
            list.push_back(tile);
    }
    return !list.empty();
}

void Layout_t::RebuildPairs() {
    RebuildPairsBy([this](int32_t a, int32_t b) { return Matches(a, b, false); });
}

// Resets the hint cycle, then stores each unordered free pair once (j > i), both tiles present and
// of the same type, which must be ordinary or pair-only. Each stored move holds one pair, and the
// list is shuffled so hints come in random order.
void Layout_t::RebuildPairsBy(const std::function<bool(int32_t, int32_t)>& accepts) {
    hintIndex = -1;
    pairs.clear();
    for (int32_t i = 0; i < itemCount; ++i) {
        const TileCell& a = Tile(i);
        if (!a.present || (a.type != TileType::Ordinary && a.type != TileType::PairOnly) ||
            !IsFreeSide(i) || !IsTileUncovered(i))
            continue;
        for (int32_t j = i + 1; j < itemCount; ++j) {
            const TileCell& b = Tile(j);
            if (!b.present || b.type != a.type || !accepts(i, j) || !IsFreeSide(j) ||
                !IsTileUncovered(j))
                continue;
            pairs.push_back({{i, j}});
        }
    }
    StandardShuffle(pairs);
}

// Ordinary, pair-only and target tiles count; bonus tiles do not.
int32_t Layout_t::CountRemovable() const {
    int32_t count = 0;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        const TileCell& t = Tile(tile);
        if (t.present && (t.type == TileType::Ordinary || t.type == TileType::PairOnly ||
                          t.type == TileType::Target))
            ++count;
    }
    return count;
}

// Counts every present tile except pair-only ones, bonus tiles included.
int32_t Layout_t::CountNonPairTiles() const {
    int32_t count = 0;
    for (int32_t tile = 0; tile < itemCount; ++tile)
        if (Tile(tile).present && Tile(tile).type != TileType::PairOnly) ++count;
    return count;
}

bool Layout_t::HasBonusTiles() const {
    // The test is a numeric range, so every type from SwapBonus to FreeTilesBonus counts.
    for (int32_t tile = 0; tile < itemCount; ++tile)
        if (Tile(tile).present && Tile(tile).type >= TileType::SwapBonus &&
            Tile(tile).type <= TileType::FreeTilesBonus)
            return true;
    return false;
}

// If the layout has any pair-only tile, present or not, it is cleared exactly when none is still
// present. Only without pair-only tiles does the removable count decide.
bool Layout_t::IsCleared() {
    bool pairTiles = false;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        if (Tile(tile).type != TileType::PairOnly) continue;
        pairTiles = true;
        if (Tile(tile).present) return false;
    }
    return pairTiles || CountRemovable() == 0;
}

bool Layout_t::NextHint() {
    if (pairs.empty()) return false;
    // Cycles through the shuffled pairs. From -1 it starts at 0; with three pairs it goes -1, 0,
    // 1, 2, 0.
    hintIndex = hintIndex + 1 >= static_cast<int32_t>(pairs.size()) ? 0 : hintIndex + 1;
    return true;
}

int32_t Layout_t::HintTile(bool second) const {
    // Returns -1 until NextHint has picked a pair after the last rebuild.
    if (hintIndex < 0 || static_cast<size_t>(hintIndex) >= pairs.size()) return -1;
    const auto& move = pairs[static_cast<size_t>(hintIndex)];
    if (move.empty()) return -1;
    return second ? move[0].second : move[0].first;
}

int32_t Layout_t::HintPartner() const {
    if (selected < 0) return -1;
    // Returns the partner from the first pair in shuffled order that contains the selection.
    for (const auto& move : pairs) {
        if (move.empty()) continue;
        if (move[0].first == selected) return move[0].second;
        if (move[0].second == selected) return move[0].first;
    }
    return -1;
}

// Adds the selection, then tiles from the pairs list that match it, skipping duplicates. It stops
// after a pair leaves the whole list (including earlier contents) at an even size: with selection
// 5 and pair (5,9), 9 is added, the size becomes 2, and it returns.
void Layout_t::CollectMatching(std::vector<int32_t>& list) {
    if (selected < 0) return;
    list.push_back(selected);
    const auto add = [&](int32_t tile) {
        if (Matches(tile, selected, false) &&
            std::find(list.begin(), list.end(), tile) == list.end())
            list.push_back(tile);
    };
    for (const auto& move : pairs) {
        if (move.empty()) continue;
        add(move[0].first);
        add(move[0].second);
        if (list.size() % 2 == 0) return;
    }
}

int32_t Layout_t::TileAtPoint(int32_t x, int32_t y) const {
    // Scans from the highest layer down, so an upper tile wins over one beneath it. The layer
    // count is clamped to the grid's layers, and a tile may be tested once for each of its
    // occupied cells.
    for (int32_t layer = std::min(layerCount, TileGrid::kLayers) - 1; layer >= 0; --layer)
        for (int32_t row = 0; row < rowCount; ++row)
            for (int32_t column = 0; column < columnCount; ++column) {
                if (grid.At(layer, row, column) != 1) continue;
                const int32_t tile = TileAtCell(column, layer, row);
                if (tile < 0 || !Tile(tile).present) continue;
                const TileCell& t = Tile(tile);
                // The hit box comes from the tile's first cell, whichever of its cells was found.
                const TileScreenRect& rect = ScreenRect(t.layer, t.row, t.column);
                if (x >= rect.x && x < rect.x + kHitWidth && y >= rect.y && y < rect.y + kHitHeight)
                    return tile;
            }
    return -1;
}
