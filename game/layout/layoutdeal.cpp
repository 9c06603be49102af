// Layout_t's deal: faces given pair by pair in the order a simulated removal
// frees the tiles, so that the layout can be cleared.
#include "layout.h"

#include "engine/base/log.h"
#include "game/support/shuffle.h"

namespace {

constexpr int32_t kMaxDealAttempts = 11;

} // namespace

// A negative tile is ignored. With `record` set, the undo entry of `kind` is written before the
// tile changes. With `recount` false, the tile counts and blocked flags are left as they were;
// DealAttempt passes false because it restores the board afterwards.
void Layout_t::RemoveTile(int32_t tile, int32_t kind, bool record, bool recount) {
    if (tile < 0) return;
    if (record) RecordUndo(tile, kind);
    TileCell& first = Tile(tile);
    if (first.present) first.SetPresent(false);
    MarkTileCells(tile, -1);
    if (!recount) return;
    CountTiles();
    UpdateBlocked();
}

// Each tile spans four consecutive cells, so the type goes to cells tile*4 to tile*4+3; tile 2,
// for instance, covers cells 8 to 11.
void Layout_t::SetTileType(int32_t tile, int32_t type) {
    for (int32_t cell = 0; cell < 4; ++cell)
        cells[static_cast<size_t>(tile) * 4 + cell].type = type;
}

// Puts back the grid and, for each of the kMaxTiles tiles, its present flag and type from the
// snapshot, so savedTiles must hold at least kMaxTiles entries. SetPresent is called only where
// the flag differs, and faces are not touched.
void Layout_t::RestoreTiles(const TileGrid& savedGrid, const std::vector<SavedTile>& savedTiles) {
    grid = savedGrid;
    for (int32_t tile = 0; tile < kMaxTiles; ++tile) {
        const SavedTile& saved = savedTiles[static_cast<size_t>(tile)];
        if (Tile(tile).present != saved.present) Tile(tile).SetPresent(saved.present);
        SetTileType(tile, saved.type);
    }
}

// The face list is shuffled once and handed out in that order, both tiles of a pair getting the
// same face. The counter wraps by modulo, so with faces A, B, C and five pairs the pairs get A, B,
// C, A, B.
void Layout_t::Deal(bool requireMove) {
    StartDeal();
    selected = candidate = -1;
    std::vector<int32_t> faces;
    GetFaceList(faces);
    if (faces.empty()) {
        KS50::WriteLog("Layout_t::Deal: the face list is empty; the faces stay as they are");
        return;
    }
    StandardShuffle(faces);
    uint32_t counter = 0;
    const auto nextFace = [&faces, &counter]() { return faces[counter % faces.size()]; };
    DealRule rule;
    rule.pair = [&](size_t, size_t) {
        const int32_t face = nextFace();
        ++counter;
        return std::pair{face, face};
    };
    // A leftover pair draws from the same sequence as a regular pair. leftoverSingle reads the
    // next face without advancing the counter.
    rule.leftoverPair = [&rule]() { return rule.pair(0, 0); };
    rule.leftoverSingle = nextFace;
    rule.rebuild = [this]() { RebuildPairs(); };
    DealByRule(rule, requireMove);
    ApplySpecialTileImages();
}

// Combo timing restarts from the current clock, and each tile's attached member is reset, so none
// of it carries over into the new deal.
void Layout_t::StartDeal() {
    lastRemovalTime = clock;
    comboCounter = 0;
    timeBonusGiven = false;
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        Tile(tile).attached.reset();
}

// The board is snapshotted once, so every attempt starts from the same grid, present flags and
// types. Without requireMove one attempt is made. With it, attempts go on until `pairs` is
// non-empty after an attempt or kMaxDealAttempts have been made; the last attempt's faces are kept
// either way.
void Layout_t::DealByRule(const DealRule& rule, bool requireMove) {
    const TileGrid savedGrid = grid;
    std::vector<SavedTile> savedTiles;
    savedTiles.reserve(kMaxTiles);
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        savedTiles.push_back({Tile(tile).present, Tile(tile).type});
    for (int32_t attempt = 1;; ++attempt) {
        DealAttempt(rule, savedGrid, savedTiles);
        if (!requireMove || !pairs.empty() || attempt >= kMaxDealAttempts) break;
    }
}

// Simulates clearing the board: it lists the free tiles, pairs the originally ordinary ones among
// them in shuffled order, then removes every free tile, until ListFreeTiles finds none. The faces
// are applied only after the real board is restored, so both tiles of each dealt pair were free
// together in the simulation.
void Layout_t::DealAttempt(const DealRule& rule, const TileGrid& savedGrid,
                           const std::vector<SavedTile>& savedTiles) {
    std::vector<std::pair<int32_t, int32_t>> assignments; // (tile, face) in the order made
    std::vector<int32_t> singles;
    RestoreTiles(savedGrid, savedTiles);
    // During the simulation every present tile counts as ordinary; the type in savedTiles still
    // decides below which tiles get a face.
    for (int32_t tile = 0; tile < itemCount; ++tile)
        if (Tile(tile).present) SetTileType(tile, TileType::Ordinary);
    // The comma expression empties `free` before each ListFreeTiles call.
    for (std::vector<int32_t> free; (free.clear(), ListFreeTiles(free));) {
        // startPass is optional; the find-number deal uses it to reshuffle its complements before
        // each pass.
        if (rule.startPass) rule.startPass();
        StandardShuffle(free);
        std::vector<int32_t> pass;
        for (int32_t tile : free)
            if (savedTiles[static_cast<size_t>(tile)].type == TileType::Ordinary)
                pass.push_back(tile);
        // An odd pass sets its last tile aside as a single: for example, five free ordinary tiles
        // give two pairs and one single.
        if (pass.size() % 2 == 1) {
            singles.push_back(pass.back());
            pass.pop_back();
        }
        for (size_t i = 0; i + 1 < pass.size(); i += 2) {
            const auto [first, second] = rule.pair(i, pass.size());
            assignments.push_back({pass[i], first});
            assignments.push_back({pass[i + 1], second});
        }
        // Special tiles are removed too, so the tiles beneath them can come free in the next pass.
        for (int32_t tile : free)
            RemoveTile(tile, 0, false, false);
        for (int32_t tile : singles)
            RemoveTile(tile, 0, false, false);
    }
    // The real board comes back before any face is set, so SetFace sees the loaded types and
    // present flags.
    RestoreTiles(savedGrid, savedTiles);
    for (const auto& [tile, face] : assignments)
        SetFace(tile, face);
    // Singles from different passes are paired in the order they were set aside. With three
    // singles, singles 0 and 1 share a leftover pair and single 2 gets leftoverSingle.
    for (size_t k = 0; k < singles.size(); k += 2) {
        if (k + 1 == singles.size()) {
            SetFace(singles[k], rule.leftoverSingle());
            break;
        }
        const auto [first, second] = rule.leftoverPair();
        SetFace(singles[k], first);
        SetFace(singles[k + 1], second);
    }
    rule.rebuild();
    removableCount = CountRemovable();
}
