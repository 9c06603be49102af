#pragma once
// What a layout reports, in the order it happens: the board and the rooms
// implement the operations they need; every one is empty here. A tile
// argument is the tile's first cell. The Reserved operations keep the places
// of operations that no layout calls.

#include <cstdint>
#include <vector>

class Layout_t;
struct TileCell;
struct UndoRecord;

class LayoutListener {
public:
    // The kinds of bonus tile that OnBonusTile and OnBonusEnded report.
    static constexpr int32_t kBonusSwap = 1, kBonusChange = 2, kBonusRemover = 3,
                             kBonusFreeTiles = 4;

    virtual void OnPairRemoved(TileCell* second, Layout_t* layout) { (void)second, (void)layout; }
    virtual void OnPairMismatch() {}
    virtual void OnUndoTile(const UndoRecord& record) { (void)record; }
    virtual void OnTileSelected(TileCell* tile, Layout_t* layout) { (void)tile, (void)layout; }
    virtual void OnTileHover(TileCell* tile) { (void)tile; }
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void OnTileBlocked() {}
    virtual void OnChainUnlocked() {}
    virtual void OnLayoutChanged() {}
    virtual void Reserved3() {}
    virtual void OnSwapBonus(TileCell* first, TileCell* second, TileCell* bonus, Layout_t* layout) {
        (void)first, (void)second, (void)bonus, (void)layout;
    }
    virtual void OnRemoverBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                                Layout_t* layout) {
        (void)tiles, (void)bonus, (void)layout;
    }
    virtual void OnChangeBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                               Layout_t* layout) {
        (void)tiles, (void)bonus, (void)layout;
    }
    virtual void OnSwapFirstPicked() {}
    virtual void OnChangeFirstPicked() {}
    virtual void OnShuffleMiddle() {}
    virtual void OnSwapApplied() {}
    virtual void OnChangeApplied() {}
    virtual void OnRemoverApplied() {}
    virtual void OnShuffleFinished() {}
    virtual void OnBonusTile(int32_t kind, TileCell* bonus) { (void)kind, (void)bonus; }
    virtual void OnBonusEnded(int32_t kind, TileCell* bonus) { (void)kind, (void)bonus; }
    virtual void OnLayerDrawn(int32_t layer) { (void)layer; }
    virtual void OnBeforeTileDraw(TileCell* tile, Layout_t* layout) { (void)tile, (void)layout; }
    virtual void OnCombo(int32_t count, TileCell* second) { (void)count, (void)second; }
    virtual void OnTimeBonus(TileCell* second) { (void)second; }
    virtual void Reserved4() {}
    // No layout calls these three; a room reacts to them.
    virtual void OnTilesRemoved(const std::vector<int32_t>& tiles, TileCell* tile) {
        (void)tiles, (void)tile;
    }
    virtual void OnChangeTiles(const std::vector<int32_t>& tiles) { (void)tiles; }
    virtual void OnTilesMoved(const std::vector<int32_t>& tiles,
                              const std::vector<int32_t>& others) {
        (void)tiles, (void)others;
    }
    // `key` tells the rings of one slot apart.
    virtual void OnTileRingAdd(TileCell* tile, int32_t key) { (void)tile, (void)key; }
    virtual void OnTileRingRemove(TileCell* tile, int32_t key) { (void)tile, (void)key; }
    virtual void OnTileBonusPoints(TileCell* tile) { (void)tile; }
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}

protected:
    ~LayoutListener() = default;
};
