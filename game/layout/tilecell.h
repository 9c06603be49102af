#pragma once
// One of the four cells of a tile, and the occupancy grid of the layout. A
// tile's per-tile fields (image, entry, centre, attached object, effect) live
// in its first cell; face, type, index and extra are kept in all four.

#include <cstdint>
#include <memory>

#include "game/presentation/drawobject.h"
#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

struct TileInfo;

// Tile types, as layout files and tileset entries give them. Any other type k
// locks the chain tiles of type k + 1.
namespace TileType {
constexpr int32_t Ordinary = 0;
constexpr int32_t SwapBonus = 1;
constexpr int32_t ChangeBonus = 2;
constexpr int32_t RemoverBonus = 4;
constexpr int32_t FreeTilesBonus = 5;
constexpr int32_t PairOnly = 6; // pairs only with another of its type
constexpr int32_t Target = 16;  // a tool turns it into a pair-only tile

constexpr bool IsBonus(int32_t type) {
    return type == SwapBonus || type == ChangeBonus || type == RemoverBonus ||
           type == FreeTilesBonus;
}
} // namespace TileType

struct TileCell {
    TileCell() { tween.Set(1.0f); }

    // Leaving the board deletes the attached object; entering it makes the
    // image record when there is none.
    void SetPresent(bool on) {
        if (!on) attached.reset();
        if (on && !image) image = std::make_unique<StaticImage>();
        present = on;
    }

    bool present = false;
    int32_t column = 0, row = 0, layer = 0;
    int32_t face = 0; // 1-based entry of the current tileset; 0 none
    int32_t type = TileType::Ordinary;
    std::unique_ptr<StaticImage> image;
    DrawObject* effect = nullptr; // the running shuffle effect, not owned
    TileInfo* entry = nullptr;
    float centreX = 0.0f, centreY = 0.0f;
    int32_t index = 0;
    int32_t extra = 0; // the fifth number of the tile's line, not interpreted here
    bool placed = false;
    std::unique_ptr<DrawObject> attached;
    bool drawn = true;                 // present and not hidden
    int32_t slotValues[3] = {0, 0, 0}; // the variants' slot records only
    float slotTimer = 0.0f;            // the variants' slot records only, seconds
    TTween tween;                      // the variants' slot records only
};

// Occupancy of 10 layers, 24 rows and 40 columns of half-tile cells: 1 where
// a present tile covers the cell, -1 where it is empty.
struct TileGrid {
    static constexpr int32_t kLayers = 10, kRows = 24, kColumns = 40;
    static constexpr int32_t kCells = kLayers * kRows * kColumns;

    static bool Inside(int32_t layer, int32_t row, int32_t column) {
        return layer >= 0 && layer < kLayers && row >= 0 && row < kRows && column >= 0 &&
               column < kColumns;
    }
    // Cells outside the grid read as empty.
    int32_t At(int32_t layer, int32_t row, int32_t column) const {
        return Inside(layer, row, column) ? cells[960 * layer + 40 * row + column] : -1;
    }
    void Set(int32_t layer, int32_t row, int32_t column, int32_t value) {
        if (Inside(layer, row, column)) cells[960 * layer + 40 * row + column] = value;
    }
    void Fill(int32_t value) {
        for (int32_t& cell : cells)
            cell = value;
    }

    int32_t cells[kCells];
};

// Where the tile is shown: its picture's centre, else its grid centre.
inline int32_t CentreX(const TileCell& tile) {
    return tile.image ? tile.image->GetCenterX() : int32_t(tile.centreX);
}
inline int32_t CentreY(const TileCell& tile) {
    return tile.image ? tile.image->GetCenterY() : int32_t(tile.centreY);
}
