// Layout_t's chains: when both lock tiles of a type are gone and the chain
// between them is whole, every tile of the next type goes with them.
#include "layout.h"

#include <algorithm>

int32_t Layout_t::UnlockChain(int32_t first, int32_t second) {
    const int32_t c = first >= 0 ? Tile(first).type : TileType::Ordinary;
    const int32_t d = second >= 0 ? Tile(second).type : TileType::Ordinary;
    int32_t removed = 0;
    if (c != TileType::Ordinary) removed += RemoveChainOf(first, c);
    if (d != TileType::Ordinary && d != c) removed += RemoveChainOf(second, d);
    return removed;
}

int32_t Layout_t::RemoveChainOf(int32_t lock, int32_t type) {
    for (int32_t tile = 0; tile < itemCount; ++tile)
        if (Tile(tile).present && Tile(tile).type == type) return 0;
    if (!IsChainSpan(lock, type)) return 0;
    int32_t removed = 0;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        if (!Tile(tile).present || Tile(tile).type != type + 1) continue;
        RemoveTile(tile, UndoRecord::kChain, true, true);
        ++removed;
    }
    return removed;
}

bool Layout_t::IsChainSpan(int32_t tile, int32_t type) {
    int32_t partner = -1;
    for (int32_t other = 0; other < itemCount && partner < 0; ++other)
        if (other != tile && Tile(other).type == type) partner = other;
    // A lock without a partner holds no chain: the chain counts as broken.
    if (partner < 0) return false;
    const TileCell& a = Tile(tile);
    const TileCell& p = Tile(partner);
    const auto isLink = [this, type](int32_t t) {
        return t >= 0 && Tile(t).present && Tile(t).type == type + 1;
    };
    if (p.centreY == a.centreY) {
        // A horizontal chain is listed in the file between its two locks.
        const int32_t from = std::min(tile, partner), to = std::max(tile, partner);
        for (int32_t t = from + 1; t < to; ++t)
            if (!isLink(t)) return false;
        return true;
    }
    const int32_t layer = a.present ? a.layer : p.present ? p.layer : a.layer;
    const TileCell& lo = p.row < a.row ? p : a;
    const TileCell& hi = p.row < a.row ? a : p;
    for (int32_t row = lo.row + 2; row <= hi.row - 2; ++row)
        if (!isLink(TileAtCell(lo.column, layer, row))) return false;
    return true;
}
