// Layout_t read from its two file forms, INI and XML.
#include "layout.h"

#include <limits>

#include <tinyxml.h>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/support/formatstring.h"
#include "game/support/inifile.h"
#include "game/support/numbers.h"
#include "game/support/xmlhelpers.h"

namespace {

// "layer;row;column;type+1;extra"; false unless all five numbers are there.
bool ParseTileLine(const std::string& line, int32_t numbers[5]) {
    // A prefix that ReadIntPrefix cannot read fails the line, and each of the first four numbers
    // must be followed directly by ';'. "1;4;6;1;0" gives 1, 4, 6, 1, 0, while "1;4;6;1" fails at
    // the fifth. Text after the fifth number is not checked.
    const char* p = line.c_str();
    for (int k = 0; k < 5; ++k) {
        const char* end = nullptr;
        numbers[k] = ReadIntPrefix(p, &end);
        if (end == p) return false;
        p = end;
        if (k < 4 && *p++ != ';') return false;
    }
    return true;
}

// The file holds the type plus one, so its smallest number names no type.
constexpr int32_t kSmallestTypeNumber = std::numeric_limits<int32_t>::min() + 1;

// What is wrong with a tile line, or nullptr when its numbers make a tile.
const char* TileLineFault(const std::string& line, int32_t numbers[5]) {
    // The position is that of the tile's top-left cell. The type number must be above INT32_MIN so
    // that subtracting one in PlaceTile cannot overflow.
    if (!ParseTileLine(line, numbers)) return "is not five numbers";
    const int32_t layer = numbers[0], row = numbers[1], column = numbers[2];
    if (layer < 0 || layer > 9 || row < 0 || row > 22 || column < 0 || column > 38)
        return "lies outside the grid";
    if (numbers[3] < kSmallestTypeNumber) return "has a type out of range";
    return nullptr;
}

} // namespace

// Logs the path and reason, then empties the layout through DropTiles. It always returns false, so
// a loader can return its result directly.
bool Layout_t::Refuse(const std::string& path, const std::string& reason) {
    KS50::WriteLog(
        KS50::KString(FormatString("Layout %s refused: %s", path.c_str(), reason.c_str()).c_str()));
    return DropTiles();
}

// Leaves an empty layout: no grid, no present tile, zero counts, and empty draw lists and appear
// order. It returns false for the same use as Refuse.
bool Layout_t::DropTiles() {
    ResetGrid();
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        Tile(tile).SetPresent(false);
    itemCount = layerCount = rowCount = columnCount = 0;
    presentCount = removableCount = 0;
    drawLists.clear();
    appearOrder.clear();
    return false;
}

// Counts outside 0 to kMaxTiles, or grid sizes beyond TileGrid's limits, are refused before any
// tile loop uses them. On success the grid and every present flag are cleared, ready for
// PlaceTile.
bool Layout_t::CheckCounts(const std::string& path) {
    if (itemCount < 0 || itemCount > kMaxTiles)
        return Refuse(path, FormatString("%d items", itemCount));
    if (layerCount < 0 || layerCount > TileGrid::kLayers || rowCount < 0 ||
        rowCount > TileGrid::kRows || columnCount < 0 || columnCount > TileGrid::kColumns)
        return Refuse(path, FormatString("a grid of %d layers, %d rows, %d columns", layerCount,
                                         rowCount, columnCount));
    ResetGrid();
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        if (Tile(tile).present) Tile(tile).SetPresent(false);
    return true;
}

// A tile covers a 2x2 block on one layer: cell k sits at column + k%2 and row + k/2. A line at row
// 4, column 6 fills (4,6), (4,7), (5,6) and (5,7). The stored type is the file's number minus one.
bool Layout_t::PlaceTile(int32_t tile, const std::string& line, const std::string& path) {
    int32_t n[5];
    if (const char* fault = TileLineFault(line, n))
        return Refuse(path, FormatString("tile %d: \"%s\" %s", tile, line.c_str(), fault));
    const int32_t layer = n[0], row = n[1], column = n[2];
    for (int32_t cell = 0; cell < 4; ++cell) {
        TileCell& c = cells[static_cast<size_t>(tile) * 4 + cell];
        c.column = column + cell % 2;
        c.row = row + cell / 2;
        c.layer = layer;
        c.type = n[3] - 1;
        c.extra = n[4];
        grid.Set(c.layer, c.row, c.column, 1);
    }
    TileCell& first = Tile(tile);
    if (!first.present) first.SetPresent(true);
    const TileScreenRect& rect = ScreenRect(layer, row, column);
    // The image goes to the cell's screen rectangle plus a fixed offset, and the tile's centre is
    // read back from the placed image.
    first.image->SetPosition(rect.x + 29, rect.y + 34, true);
    first.centreX = static_cast<float>(first.image->GetCenterX());
    first.centreY = static_cast<float>(first.image->GetCenterY());
    // The source rectangle and its flag are cleared, so the image does not draw from a source
    // rectangle set by an earlier use.
    first.image->draw.source = KS50::TRect();
    first.image->draw.flags &= ~KS50::TDrawParams::kSourceRect;
    // A special tile gets its face now: the face found for its type plus one, on all four cells,
    // with no entry. Ordinary tiles wait for the deal.
    if (first.type != TileType::Ordinary) {
        first.entry = nullptr;
        const int32_t face = FindFaceByType(first.type) + 1;
        for (int32_t cell = 0; cell < 4; ++cell)
            cells[static_cast<size_t>(tile) * 4 + cell].face = face;
    }
    return true;
}

// The deal pairs these tiles, so an odd count leaves one that nothing matches.
void Layout_t::CheckDealtCount(const std::string& path) {
    int32_t dealt = 0;
    for (int32_t tile = 0; tile < itemCount; ++tile)
        if (Tile(tile).present && Tile(tile).type == TileType::Ordinary) ++dealt;
    if (dealt % 2 != 0)
        KS50::WriteLog(KS50::Format("Layout %s: %d tiles to deal, an odd count; one is left "
                                    "without a match",
                                    path.c_str(), dealt));
}

// Runs once every tile is placed. Special tiles are fixed before the grid, counts, draw order and
// blocked flags are rebuilt, and the previous layout's undo history and picks are dropped.
void Layout_t::FinishLoad(const std::string& path) {
    CheckDealtCount(path);
    FixSpecialTiles();
    undoHistory.clear();
    selected = candidate = hintIndex = -1;
    RebuildGrid();
    CountTiles();
    BuildDrawOrder();
    UpdateBlocked();
}

// Reads the counts and then the lines named "0", "1" and so on up to ITEMSCOUNT - 1 from the info
// section. A missing count reads as 0, and a missing tile line reads as empty, which PlaceTile
// refuses.
bool Layout_t::LoadIni(const std::string& path) {
    ResetState();
    IniFile_t file;
    file.Load(path, true);
    // The reader has logged why.
    if (file.SectionCount() == 0) return DropTiles();
    if (file.Sections().find("info") == file.Sections().end()) return Refuse(path, "no info");
    const IniSection& info = file.GetSection("info");
    info.GetString("LAYOUTNAME", std::string(), layoutName);
    itemCount = info.GetInt("ITEMSCOUNT", 0);
    layerCount = info.GetInt("LAYERCOUNT", 0);
    rowCount = info.GetInt("ROWCOUNT", 0);
    columnCount = info.GetInt("COLCOUNT", 0);
    if (!CheckCounts(path)) return false;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        std::string line;
        info.GetString(std::to_string(tile), std::string(), line);
        if (!PlaceTile(tile, line, path)) return false;
    }
    FinishLoad(path);
    return true;
}

// The tile count placed comes from the number of coll elements, which must not exceed kMaxTiles.
// The document is deleted on every path after the tile loop has read its strings.
bool Layout_t::LoadXml(const std::string& path) {
    ResetState();
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlFile(path, document);
    const TiXmlElement* info = XmlFirstChild(root, "info");
    std::vector<TiXmlElement*> lines;
    XmlChildren(root, "coll", lines);
    bool loaded = false;
    if (!root)
        DropTiles(); // the reader has logged why
    else if (!info)
        Refuse(path, "no info");
    else if (lines.size() > static_cast<size_t>(kMaxTiles))
        Refuse(path, FormatString("%d tiles", static_cast<int32_t>(lines.size())));
    else
        loaded = LoadXmlTiles(path, info, lines);
    DeleteXmlDocument(document);
    return loaded;
}

// itemCount comes from the items attribute, while the loop places one tile per coll element, each
// element's i attribute being the line.
bool Layout_t::LoadXmlTiles(const std::string& path, const TiXmlElement* info,
                            const std::vector<TiXmlElement*>& lines) {
    layoutName = GetXmlString(info, "name", std::string());
    itemCount = GetXmlInt(info, "items", 0);
    layerCount = GetXmlInt(info, "layers", 0);
    rowCount = GetXmlInt(info, "rows", 0);
    columnCount = GetXmlInt(info, "cols", 0);
    if (!CheckCounts(path)) return false;
    for (size_t tile = 0; tile < lines.size(); ++tile)
        if (!PlaceTile(static_cast<int32_t>(tile), GetXmlString(lines[tile], "i", std::string()),
                       path))
            return false;
    FinishLoad(path);
    return true;
}
