/*
 * Implements the board's shared tables and per-tile bookkeeping. A function-local static holds the
 * screen rectangle of every cell position, the 144-entry face table and three overlay pictures,
 * all filled by InitStatics and read through ScreenRect and FaceTable. Each tile owns four
 * consecutive entries of cells, and the first of them, reached through Tile, carries the tile's
 * own state. Faces are 1-based into the current tileset's entry list, which GetTileInfos looks up
 * afresh on each use. The grid, the draw lists and the appearance order are all derived from the
 * cells by RebuildGrid, BuildDrawOrder and BuildAppearOrder.
 */
#include "layout.h"

#include <algorithm>

#include "game/layout/tilesets.h"
#include "game/support/xmlhelpers.h"

namespace {

struct Statics {
    // Room for 25 rows and 41 columns per layer; the extra row and column stay zero.
    TileScreenRect screen[TileGrid::kLayers][25][41];
    // FillFaces fills all 144: 34 faces four times each (136) plus 8 single faces.
    std::array<int32_t, Layout_t::kFaceCount> faces{};
    StaticImage hover, selection, grey;
};

Statics& TheStatics() {
    // Built on first use and shared by every board.
    static Statics statics;
    return statics;
}

void FillFaces(std::array<int32_t, Layout_t::kFaceCount>& faces) {
    // Faces 28-31 and 36-39 (flowers and seasons) come once, the others four times.
    size_t at = 0;
    // Worked: face 27 takes four consecutive entries, then faces 28 to 31 take one entry each.
    for (int32_t face = 1; face <= 42; ++face) {
        const bool single = (face >= 28 && face <= 31) || (face >= 36 && face <= 39);
        for (int copy = 0; copy < (single ? 1 : 4); ++copy)
            faces[at++] = face;
    }
}

// Clearing the flag as well as the rectangle makes the whole copied picture draw instead of a
// sub-rectangle.
void ClearSourceRect(StaticImage& image) {
    image.draw.source = KS50::TRect();
    image.draw.flags &= ~KS50::TDrawParams::kSourceRect;
}

// Centres an overlay on the tile's picture.
void CentreOn(StaticImage& overlay, const TileCell& tile) {
    // A tile without an image leaves the overlay where it was.
    if (!tile.image) return;
    overlay.SetPositionF(static_cast<float>(tile.image->GetCenterX()),
                         static_cast<float>(tile.image->GetCenterY()), true);
}

} // namespace

Layout_t::Layout_t() {
    // Every cell stores its tile's index.
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        for (int32_t cell = 0; cell < 4; ++cell)
            cells[static_cast<size_t>(tile) * 4 + cell].index = tile;
    // ResetGrid sets the indices again, also zeroes every cell's row and column, and fills the
    // grid with -1.
    ResetGrid();
}

Layout_t::~Layout_t() = default;

void Layout_t::InitStatics() {
    Statics& statics = TheStatics();
    // The whole array is cleared first, so positions outside the loops below keep zero rectangles.
    for (auto& layer : statics.screen)
        for (auto& row : layer)
            for (TileScreenRect& rect : row)
                rect = TileScreenRect();
    // Worked: layer 1, row 2, column 3 gives x = 44 + 72 + 6 = 122 and y = 85 + 62 - 5 = 142, size
    // 51 by 64. Each higher layer shifts 6 right and 5 up.
    for (int32_t layer = 0; layer < TileGrid::kLayers; ++layer)
        for (int32_t row = 0; row < TileGrid::kRows; ++row)
            for (int32_t column = 0; column < TileGrid::kColumns; ++column)
                statics.screen[layer][row][column] = {44 + 24 * column + 6 * layer,
                                                      85 + 31 * row - 5 * layer, 51, 64};
    FillFaces(statics.faces);
    ReloadOverlays();
}

void Layout_t::ReloadOverlays() {
    Statics& statics = TheStatics();
    // Hover and selection are unloaded before loading again and both take the same picture; the
    // grey picture is loaded with no Unload first.
    statics.hover.Unload();
    statics.hover.Load("textures/over");
    statics.selection.Unload();
    statics.selection.Load("textures/over");
    statics.grey.Load("textures/collgrey");
}

// No bounds check: the indices must lie inside the 10 by 25 by 41 array.
const TileScreenRect& Layout_t::ScreenRect(int32_t layer, int32_t row, int32_t column) {
    return TheStatics().screen[layer][row][column];
}

const std::array<int32_t, Layout_t::kFaceCount>& Layout_t::FaceTable() {
    return TheStatics().faces;
}

void Layout_t::LoadFromXml(TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // Without the attribute the default string goes to LoadIni; Deal runs, with a move required,
    // only when LoadIni accepts the file.
    const std::string path = GetXmlString(element, "layout", std::string());
    if (LoadIni(path)) Deal(true);
}

bool Layout_t::HitTest(int32_t x, int32_t y, bool clickTest) {
    // lastHit is reset first, so a refused or invisible test leaves it false.
    lastHit = false;
    if (!visible || (clickTest && locked)) return false;
    lastHit = TileAtPoint(x, y) >= 0;
    return lastHit;
}

void Layout_t::DrawSelf() {
    if (!visible) return;
    // The listener hears after each layer, including one with nothing drawn.
    for (size_t layer = 0; layer < drawLists.size(); ++layer) {
        for (int32_t tile : drawLists[layer]) {
            const TileCell& first = Tile(tile);
            // Only a present tile with an image and its drawn flag set is drawn; UpdateBlocked
            // maintains the drawn flag.
            if (first.present && first.image && first.drawn) DrawTile(tile);
        }
        if (layoutListener) layoutListener->OnLayerDrawn(static_cast<int32_t>(layer));
    }
}

void Layout_t::DrawTile(int32_t tile) {
    Statics& statics = TheStatics();
    TileCell& first = Tile(tile);
    if (layoutListener) layoutListener->OnBeforeTileDraw(&first, this);
    // The overlays stack in this order: picture, attached object, grey, effect, hover, selection.
    // The hover picture keeps the position PlaceHoverImage gave it, while the selection is
    // re-centred on every draw.
    first.image->alpha = layoutAlpha;
    first.image->Draw(1.0f);
    if (first.attached) first.attached->Draw();
    if (greyMode && IsGreyed(tile, tile)) {
        statics.grey.SetPositionF(first.centreX, first.centreY, true);
        statics.grey.alpha = layoutAlpha;
        statics.grey.Draw(1.0f);
    }
    if (first.effect) first.effect->Draw();
    // The hover picture is skipped on the selected tile, so only the selection overlay shows
    // there.
    if (tile == candidate && tile != selected) {
        statics.hover.alpha = layoutAlpha;
        statics.hover.Draw(1.0f);
    }
    if (IsSelected(tile)) {
        PlaceSelectionImage(tile);
        statics.selection.alpha = layoutAlpha;
        statics.selection.Draw(1.0f);
    }
}

void Layout_t::PlaceHoverImage(int32_t tile) {
    CentreOn(TheStatics().hover, Tile(tile));
}

void Layout_t::PlaceSelectionImage(int32_t tile) {
    CentreOn(TheStatics().selection, Tile(tile));
}

void Layout_t::SetFace(int32_t tile, int32_t face) {
    // Face 0 leaves the tile untouched, including its stored face.
    if (face == 0) return;
    TileCell& first = Tile(tile);
    std::vector<TileInfo>* entries = GetTileInfos();
    // 1-based: face 3 uses entries[2]. With 40 entries, face 41 gets no entry and an empty texture
    // but is still stored in all four cells.
    const bool known = entries && face > 0 && static_cast<size_t>(face) <= entries->size();
    first.entry = known ? &(*entries)[static_cast<size_t>(face) - 1] : nullptr;
    if (first.image) {
        if (known)
            first.image->CopyFrom(first.entry->picture, true);
        else
            first.image->SetTexture(KS50::TTextureRef());
    }
    for (int32_t cell = 0; cell < 4; ++cell)
        cells[static_cast<size_t>(tile) * 4 + cell].face = face;
}

int32_t Layout_t::FindFaceByType(int32_t type) {
    const std::vector<TileInfo>* entries = GetTileInfos();
    if (!entries) return 0;
    // Searches from the end, so the last entry of the type wins. It gives 0 both without a match
    // and without a tileset, the same result as a match at position 0.
    for (size_t i = entries->size(); i-- > 0;)
        if ((*entries)[i].type == type) return static_cast<int32_t>(i);
    return 0;
}

void Layout_t::ResetState() {
    clock = 0.0f;
    comboCounter = 0;
    lastRemovalTime = 0.0f;
    timeBonus = 0.0f;
    timeBonusGiven = false;
    selected = candidate = hoveredTile = bonusTile = -1;
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        Tile(tile).attached.reset();
}

void Layout_t::GetFaceList(std::vector<int32_t>& list) {
    list.assign(FaceTable().begin(), FaceTable().end());
}

const TileInfo* Layout_t::EntryOfFace(int32_t face) {
    const std::vector<TileInfo>* entries = GetTileInfos();
    if (!entries || face < 1 || static_cast<size_t>(face) > entries->size()) return nullptr;
    return &(*entries)[static_cast<size_t>(face) - 1];
}

std::vector<TileInfo>* Layout_t::GetTileInfos() {
    Tileset* tileset = TTilesets::Current();
    return tileset ? &tileset->entries : nullptr;
}

void Layout_t::ResetGrid() {
    // Cell layers are left as they were; only indices, rows and columns are reset.
    grid.Fill(-1);
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        for (int32_t cell = 0; cell < 4; ++cell) {
            TileCell& c = cells[static_cast<size_t>(tile) * 4 + cell];
            c.index = tile;
            c.column = 0;
            c.row = 0;
        }
}

void Layout_t::RebuildGrid() {
    grid.Fill(-1);
    for (int32_t tile = 0; tile < kMaxTiles; ++tile) {
        // Only present tiles mark their four cells with 1, and every other cell stays -1.
        if (!Tile(tile).present) continue;
        for (int32_t cell = 0; cell < 4; ++cell) {
            const TileCell& c = cells[static_cast<size_t>(tile) * 4 + cell];
            grid.Set(c.layer, c.row, c.column, 1);
        }
    }
}

int32_t Layout_t::TileAtCell(int32_t column, int32_t layer, int32_t row) const {
    // Scans the cells in order, so the lowest tile index with a matching cell wins, present or
    // not.
    for (size_t i = 0; i < cells.size(); ++i) {
        const TileCell& c = cells[i];
        if (c.column == column && c.row == row && c.layer == layer)
            return static_cast<int32_t>(i / 4);
    }
    return -1;
}

void Layout_t::BuildDrawOrder() {
    // One list per layer; a negative layer count gives none.
    drawLists.assign(static_cast<size_t>(std::max(layerCount, 0)), std::vector<int32_t>());
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        Tile(tile).placed = false;
    // Layers beyond the grid's ten keep empty lists.
    const int32_t layers = std::min(layerCount, TileGrid::kLayers);
    for (int32_t layer = 0; layer < layers; ++layer)
        for (int32_t k = columnCount - 1; k >= -columnCount; --k)
            for (int32_t tile = 0; tile < itemCount; ++tile) {
                TileCell& first = Tile(tile);
                if (first.layer != layer || first.placed || first.column - first.row != k - 1)
                    continue;
                drawLists[static_cast<size_t>(layer)].push_back(tile);
                first.placed = true;
            }
}

void Layout_t::BuildAppearOrder() {
    appearOrder.clear();
    // Marks consumed cells on a copy, so the board's grid is not changed.
    TileGrid copy = grid;
    const int32_t layers = std::min(layerCount, TileGrid::kLayers);
    for (int32_t layer = 0; layer < layers; ++layer)
        for (int32_t row = 0; row < rowCount; ++row)
            for (int32_t column = columnCount - 1; column >= 0; --column) {
                if (copy.At(layer, row, column) != 1) continue;
                const int32_t tile = TileAtCell(column, layer, row);
                // A block whose tile is missing or not present is still cleared, but it adds
                // nothing to the order.
                if (tile >= 0 && Tile(tile).present) appearOrder.push_back(tile);
                copy.Set(layer, row, column, -1);
                copy.Set(layer, row + 1, column, -1);
                copy.Set(layer, row, column - 1, -1);
                copy.Set(layer, row + 1, column - 1, -1);
            }
}

void Layout_t::ClearTiles() {
    // Only the first itemCount tiles are touched, and the count then drops to 0.
    for (int32_t tile = 0; tile < itemCount; ++tile)
        Tile(tile).SetPresent(false);
    itemCount = 0;
}

void Layout_t::ApplySpecialTileImages() {
    std::vector<TileInfo>* entries = GetTileInfos();
    if (!entries) return;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        TileCell& first = Tile(tile);
        // Ordinary tiles keep their face picture; special types take the last entry of their type.
        if (first.type == TileType::Ordinary) continue;
        const size_t p = static_cast<size_t>(FindFaceByType(first.type));
        // A type with no entry still gives position 0, so it takes entry 0 whenever the list is
        // not empty.
        if (p >= entries->size()) continue;
        first.entry = &(*entries)[p];
        if (!first.image) continue;
        first.image->CopyFrom(first.entry->picture, true);
        ClearSourceRect(*first.image);
    }
}

void Layout_t::ApplyTileset(std::vector<TileInfo>& entries) {
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        TileCell& first = Tile(tile);
        if (!first.image) continue;
        // Special tiles look up by type, ordinary ones by 1-based face: face 0 gives -1, so no
        // entry and an empty texture.
        const int32_t p =
            first.type != TileType::Ordinary ? FindFaceByType(first.type) : first.face - 1;
        const bool known = p >= 0 && static_cast<size_t>(p) < entries.size();
        first.entry = known ? &entries[static_cast<size_t>(p)] : nullptr;
        if (known)
            first.image->CopyFrom(first.entry->picture, true);
        else
            first.image->SetTexture(KS50::TTextureRef());
        ClearSourceRect(*first.image);
    }
    // Slot faces index the current tileset's entries, not the passed list; -1 (empty), 0 and faces
    // beyond the list are skipped.
    for (LayoutSlot& slot : slots) {
        std::vector<TileInfo>* current = GetTileInfos();
        if (slot.face == -1 || slot.face == 0 || !current ||
            static_cast<size_t>(slot.face) > current->size())
            continue;
        slot.entry = &(*current)[static_cast<size_t>(slot.face) - 1];
        if (slot.image) slot.image->CopyFrom(slot.entry->picture, true);
    }
}

void Layout_t::CountTiles() {
    presentCount = 0;
    for (int32_t tile = 0; tile < itemCount; ++tile)
        if (Tile(tile).present) ++presentCount;
    // Runs after the present tiles are counted.
    removableCount = CountRemovable();
}
