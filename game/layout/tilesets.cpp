/*
 * Keeps one shared catalogue of tilesets for the whole process. Load reads a catalogue XML in
 * which each "tileset" element names an entries file, and ReadEntries turns that file into
 * TileInfo records. SelectIndex makes a tileset current. The first time a tileset is selected, it
 * packs the tileset's sprites and two overlay textures into an atlas and then loads each entry's
 * picture; later selections reuse them. Current, CurrentIndex and All read the shared catalogue,
 * and FreeAll empties it.
 */
#include "tilesets.h"

#include <tinyxml.h>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/support/xmlhelpers.h"

namespace {

// current starts at 0 even while tilesets is empty, so readers must bounds-check it, as Current
// does.
struct Catalogue {
    std::vector<Tileset> tilesets;
    int32_t current = 0;
};

// A function-local static, built on first use and shared by every TTilesets method.
Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

// Appends one TileInfo per "tile" child, in document order, after any entries already present;
// absent attributes give 0 or an empty sprite.
void ReadEntries(const std::string& path, std::vector<TileInfo>& entries) {
    TiXmlDocument* document = nullptr;
    // The document this fills is released by DeleteXmlDocument only after every element has been
    // read.
    TiXmlElement* root = LoadXmlFile(path, document);
    std::vector<TiXmlElement*> tiles;
    XmlChildren(root, "tile", tiles);
    for (const TiXmlElement* tile : tiles) {
        TileInfo& entry = entries.emplace_back();
        entry.group = GetXmlInt(tile, "group", 0);
        entry.type = GetXmlInt(tile, "type", 0);
        entry.mast = GetXmlInt(tile, "mast", 0);
        entry.sprite = GetXmlString(tile, "sprite", std::string());
    }
    DeleteXmlDocument(document);
}

// Each picture switch costs a texture switch on the software renderer: the
// faces and the overlays drawn over them share one page.
void PackPictures(Tileset& tileset) {
    // Entry sprites go in first, with empty names skipped, then the two overlays; Build packs them
    // all at once.
    tileset.atlas = KS50::TTextureAtlas::Create(KS50::KString());
    for (const TileInfo& entry : tileset.entries)
        if (!entry.sprite.empty()) tileset.atlas->AddImage(entry.sprite.c_str());
    for (const char* overlay : {"textures/over", "textures/collgrey"})
        tileset.atlas->AddImage(overlay);
    tileset.atlas->Build(true);
}

} // namespace

// Appends to the catalogue and leaves current alone, so calling it twice lists every tileset
// twice.
void TTilesets::Load(const std::string& path) {
    TiXmlElement* root = LoadXmlRoot(path);
    std::vector<TiXmlElement*> elements;
    XmlChildren(root, "tileset", elements);
    for (const TiXmlElement* element : elements) {
        Tileset& tileset = TheCatalogue().tilesets.emplace_back();
        ReadEntries(GetXmlString(element, "path", std::string()), tileset.entries);
        tileset.name = GetXmlString(element, "name", std::string());
        // Previews load here for every tileset, whereas entry pictures wait until the tileset is
        // first selected.
        tileset.preview.Load(GetXmlString(element, "preview", std::string()));
    }
    FreeXmlDocument();
}

// The pointer refers into the vector, so a later Load that grows it or a FreeAll leaves the
// pointer dangling.
Tileset* TTilesets::FindByName(const std::string& name) {
    for (Tileset& tileset : TheCatalogue().tilesets)
        if (tileset.name == name) return &tileset;
    return nullptr;
}

// With the names "A", "B", "A", selecting "A" picks index 0, the first match.
void TTilesets::SelectByName(const std::string& name) {
    std::vector<Tileset>& tilesets = TheCatalogue().tilesets;
    for (size_t i = 0; i < tilesets.size(); ++i)
        if (tilesets[i].name == name) return SelectIndex(static_cast<int32_t>(i));
}

void TTilesets::SelectIndex(int32_t index) {
    Catalogue& catalogue = TheCatalogue();
    // Rejects both negative and past-the-end indices; index 3 of 3 tilesets logs "no tileset 3 of
    // 3".
    if (index < 0 || static_cast<size_t>(index) >= catalogue.tilesets.size()) {
        KS50::WriteLog(KS50::Format("TTilesets::SelectIndex: no tileset %d of %d", index,
                                    static_cast<int32_t>(catalogue.tilesets.size())));
        return;
    }
    catalogue.current = index;
    Tileset& tileset = catalogue.tilesets[static_cast<size_t>(index)];
    if (tileset.picturesLoaded) return;
    // An empty tileset gets no atlas but is still marked loaded below, so it is never retried.
    if (!tileset.entries.empty()) PackPictures(tileset);
    for (TileInfo& entry : tileset.entries)
        entry.picture.Load(entry.sprite);
    tileset.picturesLoaded = true;
}

Tileset* TTilesets::Current() {
    Catalogue& catalogue = TheCatalogue();
    // SelectIndex never stores a negative index, so the unsigned cast only has to catch an empty
    // or shrunk catalogue.
    if (static_cast<size_t>(catalogue.current) >= catalogue.tilesets.size()) return nullptr;
    return &catalogue.tilesets[static_cast<size_t>(catalogue.current)];
}

int32_t TTilesets::CurrentIndex() {
    return TheCatalogue().current;
}

std::vector<Tileset>& TTilesets::All() {
    return TheCatalogue().tilesets;
}

void TTilesets::FreeAll() {
    TheCatalogue().tilesets.clear();
    // The atlases and pictures go with the cleared tilesets, so a later selection loads them
    // afresh.
    TheCatalogue().current = 0;
}
