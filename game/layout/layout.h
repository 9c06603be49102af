#pragma once
// The tile board: up to 500 tiles of four cells on a grid of 10 layers, 24
// rows and 40 columns of half-tile cells, loaded from a layout file, faced
// from the current tileset and drawn layer by layer. The variants override
// the operations it adds after those of TObject.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/layout/layoutlistener.h"
#include "game/objects/object.h"
#include "game/presentation/animobject2.h"
#include "game/layout/tilecell.h"
#include "game/layout/undorecord.h"

struct TileInfo;

// The screen rectangle of a tile's top-left cell, in virtual-screen pixels.
struct TileScreenRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// A variant's slot below the board: its face (-1 while empty), image, entry
// and the tween it fades in with.
using LayoutSlot = TileCell;

class Layout_t : public TObject {
public:
    static constexpr int32_t kMaxTiles = 500;
    static constexpr int32_t kFaceCount = 144;
    static constexpr int32_t kFadeIn = 0, kFadeOut = 1, kShown = 2;
    // Bonus modes: what the next picks do once a bonus tile was taken.
    static constexpr int32_t kNoBonusMode = 0, kSwapMode = 1, kChangeMode = 2, kRemoverMode = 3;
    static constexpr float kSlotFadeIn = 0.5f; // seconds

    Layout_t();
    ~Layout_t() override;

    // Fills the screen and face tables and loads the shared overlay pictures;
    // once, after the tilesets are loaded.
    static void InitStatics();
    // Takes the overlay pictures again by name: after a tileset's first
    // selection they sit on that tileset's atlas page.
    static void ReloadOverlays();
    static const TileScreenRect& ScreenRect(int32_t layer, int32_t row, int32_t column);
    static const std::array<int32_t, kFaceCount>& FaceTable();

    int32_t GetKind() override { return 3; }
    // A tool dropped on a target tile makes it a pair tile; the rest of a
    // press is TObject's. Pocket tools are not considered.
    bool OnMouseDown(int32_t x, int32_t y, TTool* tool) override;
    // The tool and the hover-taken flag play no part on the board.
    bool OnHover(int32_t x, int32_t y, TTool* tool, bool& hoverTaken) override;
    bool OnClick(int32_t x, int32_t y, TTool* tool) override;
    // The INI layout named by "layout" after the object part.
    void LoadFromXml(TiXmlElement* element, const std::string& folder) override;
    void ReleaseResources() override { ClearTiles(); }
    // Time bonus, fade and clock, the shuffle effects and attached objects.
    void Update(float seconds) override;
    // After the object part: a version byte, the tiles and the undo history.
    void SaveState(TBaseBuffer& buffer) override;
    // Into a layout loaded from the same file; records of tiles outside it are
    // skipped and counts beyond the bytes left are not trusted.
    void LoadState(TBaseBuffer& buffer) override;
    // True when a tile lies under the point; a click test refuses while locked.
    bool HitTest(int32_t x, int32_t y, bool clickTest) override;
    // The layer lists in order, each drawn tile with its overlays.
    void DrawSelf() override;

    // The operations the variants override, in their order.

    // The loaders refuse a file that is missing, does not parse, has no info,
    // has counts outside the grid or more than 500 tiles, or a tile line that
    // does not give five numbers inside the grid: false, the layout reset, one
    // log line naming the file and the reason.
    virtual bool LoadIni(const std::string& path);
    virtual bool LoadXml(const std::string& path);
    virtual void CollectMatching(std::vector<int32_t>& list);
    // Takes the last step back; the removable-tile count, or 0 without a step.
    virtual int32_t Undo();
    virtual void DrawSlots() {}
    virtual void UpdateSlots(float seconds) { (void)seconds; }
    // Faces for the ordinary tiles, pair by pair in the order a simulated
    // removal frees them; up to 11 attempts while a move is required and none
    // is left. An empty face list is logged and leaves the faces as they are.
    virtual void Deal(bool requireMove);
    virtual void ClearSlots() {}
    // Equal faces, or entries of one matching group (1 or 2). Face 0 and faces
    // beyond the entry list match nothing.
    virtual bool Matches(int32_t a, int32_t b, bool byFace);
    // Every removable pair, in shuffled order.
    virtual void RebuildPairs();
    virtual bool CanRemovePair(int32_t a, int32_t b);
    // Run after a pair is removed.
    virtual void OnPairRemoved(int32_t candidateTile, int32_t selectedTile) {
        (void)candidateTile, (void)selectedTile;
    }
    virtual bool NoMoves() { return pairs.empty(); }
    virtual bool IsCleared();
    virtual bool TimeIsUp() { return false; }
    // Face 0 does nothing; a face beyond the entry list is only stored.
    virtual void SetFace(int32_t tile, int32_t face);
    // Called by the listener after its swap effect: the two swap tiles
    // exchange faces and the swap becomes one undo step.
    virtual void ApplySwap();
    virtual void SpareHook() {}
    // The 0-based position of the last entry of that type, or 0.
    virtual int32_t FindFaceByType(int32_t type);
    virtual void ResetState();
    // The face table's 144 entries.
    virtual void GetFaceList(std::vector<int32_t>& list);
    // Removes the selected tile and the candidate as one undo step, unlocks
    // chains and counts the combo.
    virtual void RemoveSelectedPair();
    virtual bool IsSelectable(int32_t tile);
    virtual void SpareHookArg(int32_t value) { (void)value; }
    virtual bool IsGreyed(int32_t tile, int32_t index);
    // Every present tile with the candidate's face (by matching) takes the
    // selected tile's face; the bonus tile goes.
    virtual void ApplyChange();
    // The current tileset's entries; null without one.
    virtual std::vector<TileInfo>* GetTileInfos();
    // Run at the end of both loaders.
    virtual void FixSpecialTiles() {}
    virtual bool IsSelected(int32_t index) { return index == selected; }

    // Candidate and hovered tile under the point; true when a tile is there.
    bool OnHover(int32_t x, int32_t y);
    // Acts on the state the last hover left; true when the click changed something.
    bool OnClick();
    // Reports the selected tile; a bonus tile starts its mode.
    void NotifySelection();
    // The candidate, a bonus tile, starts its bonus (the free-tiles bonus
    // leaves the board as an undo step); selected and candidate become none.
    void ActivateBonusTile();
    // Change and remover tiles become ordinary; with an odd number of them the
    // first other special tile (not type 6) too, so that the count stays even.
    void MakeChangeAndRemoverOrdinary();
    // The number of chain tiles removed because their locks are gone.
    int32_t UnlockChain(int32_t first, int32_t second);
    // The tiles between the tile and its partner lock of that type are all
    // there; false without a partner.
    bool IsChainSpan(int32_t tile, int32_t type);
    // Called by the listener once it has removed every tile of the remover list.
    void OnRemoverDone();
    // The tile of entry i of the list, or null past its end.
    TileCell* RemoverEntryTile(const std::vector<int32_t>& list, int32_t i);

    void ResetGrid();
    void RebuildGrid();
    // The lowest tile with a cell there, present or not; -1 when none.
    int32_t TileAtCell(int32_t column, int32_t layer, int32_t row) const;
    void BuildDrawOrder();
    void BuildAppearOrder();
    void ClearTiles();
    void ApplySpecialTileImages();
    void ApplyTileset(std::vector<TileInfo>& entries);
    void CountTiles();
    // Swirls over the visible ordinary tiles; the faces change at their midpoint.
    void StartShuffle();
    // The two highest layers, or a tile with an empty cell right above it.
    bool IsShuffleVisible(int32_t tile) const;
    // Takes the tile off the board and out of the grid, recording it first
    // when asked.
    void RemoveTile(int32_t tile, int32_t kind, bool record, bool recount);
    // Appends (tile, its current face, kind) to the current step.
    void RecordUndo(int32_t tile, int32_t kind);
    // In all four cells.
    void SetTileType(int32_t tile, int32_t type);
    // The entry that shows the 1-based face; null for face 0, a face beyond
    // the entry list or no tileset.
    const TileInfo* EntryOfFace(int32_t face);

    // How a deal faces the tiles that a simulated removal frees together:
    // `pair` gives the faces of tiles i and i + 1 of a pass of n tiles, the
    // leftover functions those of tiles left without a partner, and
    // `rebuild` makes the attempt's pair list. The functions keep their own
    // counters across attempts.
    struct DealRule {
        std::function<void()> startPass; // may be empty
        std::function<std::pair<int32_t, int32_t>(size_t i, size_t n)> pair;
        std::function<std::pair<int32_t, int32_t>()> leftoverPair;
        std::function<int32_t()> leftoverSingle;
        std::function<void()> rebuild;
    };
    // The combo state starts over and the attached objects go.
    void StartDeal();
    // Attempts from the saved tiles, up to 11 while a move is required and the
    // attempt's pair list is empty.
    void DealByRule(const DealRule& rule, bool requireMove);

    // The variants' slots: the list sized to the positions, every slot empty,
    // its image placed centred there.
    void CreateSlots(const std::vector<std::pair<int32_t, int32_t>>& positions);
    // The slot takes the face and the picture of the 0-based entry (none
    // outside the entry list) and fades in over 0.5 s.
    void ShowSlot(LayoutSlot& slot, int32_t face, int32_t entry);
    void UpdateFilledSlots(float seconds);
    void DrawFilledSlots();
    // Appends (slot, the face it showed, slot change) to the current step.
    void RecordSlotChange(int32_t slot, int32_t previousFace);
    // The base undo without telling the listener: removed tiles come back,
    // slot changes go to `restoreSlot`, other records are passed over.
    int32_t UndoQuietly(const std::function<void(const UndoRecord&)>& restoreSlot);

    // The tile rules. A tile index above the item count counts as uncovered.
    bool IsUncovered(int32_t layer, int32_t row, int32_t column) const;
    bool IsTileUncovered(int32_t tile) const;
    bool IsFreeSide(int32_t tile) const;
    // Both tiles uncovered with a free side.
    bool BothFree(int32_t a, int32_t b) const;
    // Fully hidden by the shifted drawing of the layer above.
    bool IsBlocked(int32_t tile) const;
    // Every tile's drawn flag: present and not hidden.
    void UpdateBlocked();
    // Every pair of free tiles, both ordinary or both type 6, that the test
    // accepts, in shuffled order.
    void RebuildPairsBy(const std::function<bool(int32_t, int32_t)>& accepts);
    // Appends the free present ordinary tiles; true when the list is not empty.
    bool ListFreeTiles(std::vector<int32_t>& list) const;
    int32_t CountRemovable() const;
    int32_t CountNonPairTiles() const;
    bool HasBonusTiles() const;
    // Moves to the next move, wrapping; false without moves.
    bool NextHint();
    // A tile of the current hint move; -1 when it holds no pair.
    int32_t HintTile(bool second) const;
    // The selected tile's partner in the first move that holds it, or -1.
    int32_t HintPartner() const;
    // The upper layer first, then rows and columns; -1 when none.
    int32_t TileAtPoint(int32_t x, int32_t y) const;

    TileCell& Tile(int32_t tile) { return cells[static_cast<size_t>(tile) * 4]; }
    const TileCell& Tile(int32_t tile) const { return cells[static_cast<size_t>(tile) * 4]; }

    int32_t presentCount = 0, removableCount = 0;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> pairs; // moves, one pair each here
    std::string layoutName;
    TileGrid grid;
    std::array<TileCell, kMaxTiles * 4> cells;
    int32_t itemCount = 0, layerCount = 0, rowCount = 0, columnCount = 0;
    int32_t selected = -1, candidate = -1, hoveredTile = -1, hintIndex = -1;
    LayoutListener* layoutListener = nullptr;
    float clock = 0.0f;
    int32_t fadeState = kShown;
    float layoutAlpha = 1.0f;
    float fadeStep = 0.1f;
    int32_t bonusMode = kNoBonusMode, bonusTile = -1;
    int32_t swapTiles[2] = {-1, -1};
    std::vector<int32_t> removerList; // tile indices
    int32_t comboCounter = 0;
    float lastRemovalTime = 0.0f, timeBonus = 0.0f;
    bool timeBonusGiven = false;
    bool greyMode = false; // free tiles are highlighted
    bool active = false;   // set by the board while the tiles are in play
    std::vector<std::unique_ptr<DrawObject>> shuffleEffects;
    int32_t effectKind = 0; // 1 while a shuffle runs
    bool midpointReached = false;
    std::vector<UndoStep> undoHistory;
    UndoStep currentStep;
    std::vector<int32_t> appearOrder;
    // Frame animations of the board; each update steps the first one.
    std::array<AnimObject2, 2> animObjects;
    std::vector<std::vector<int32_t>> drawLists; // one per layer, tile indices
    std::vector<LayoutSlot> slots;
    int32_t SlotPanelKind = 0; // the bottom panel's picture: 0 none, 4 four slots, else one

protected:
    struct SavedTile {
        bool present;
        int32_t type;
    };
    void RestoreTiles(const TileGrid& savedGrid, const std::vector<SavedTile>& savedTiles);

private:
    void DrawTile(int32_t tile);
    void PlaceHoverImage(int32_t tile);
    void PlaceSelectionImage(int32_t tile);
    // The steps of a click, by bonus mode.
    bool CompletePick();
    bool PickTile();
    bool PickBonusFirst();
    void StartSwap();
    void StartRemover();
    void CountCombo(TileCell* second);
    // Selected, candidate, hovered, bonus tile and hint index become none.
    void ClearPicks();
    int32_t RemoveChainOf(int32_t lock, int32_t type);
    void MakePairTile(int32_t tile);
    void UndoRecordOf(const UndoRecord& record);
    void RestoreTileRecord(const UndoRecord& record);
    void UpdateTimeBonus(float dt);
    void UpdateFade(float dt);
    void UpdateShuffle(float dt);
    void UpdateLeftoverEffects(float dt);
    void LoadTileState(int32_t tile, TBaseBuffer& buffer);
    void LoadUndoState(TBaseBuffer& buffer);
    void MarkTileCells(int32_t tile, int32_t value);
    // One attempt of the deal, from the saved tiles.
    void DealAttempt(const DealRule& rule, const TileGrid& savedGrid,
                     const std::vector<SavedTile>& savedTiles);
    bool LoadXmlTiles(const std::string& path, const TiXmlElement* info,
                      const std::vector<TiXmlElement*>& lines);
    bool CheckCounts(const std::string& path);
    bool PlaceTile(int32_t tile, const std::string& line, const std::string& path);
    void CheckDealtCount(const std::string& path);
    void FinishLoad(const std::string& path);
    // Logs the reason, then drops every tile and count; false.
    bool Refuse(const std::string& path, const std::string& reason);
    // Drops every tile and count without a word; false.
    bool DropTiles();
};
