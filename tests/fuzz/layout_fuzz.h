/*
 * Shared body of the two layout fuzzers. The bytes are registered as "fuzz.ini" or "fuzz.xml" and
 * read by the matching loader into one layout that is kept across runs. When the load succeeds,
 * every tile gets a face, and pairing, hints, appear order, hit-testing, drawing and the cleared
 * check then run over it. A one-time setup selects a single tileset of 42 entries.
 */
#pragma once
// Loads arbitrary bytes as a layout file of one form, then runs the layout's
// operations over whatever loaded.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/files/fileregistry.h"
#include "game/layout/layout.h"
#include "game/layout/tilesets.h"

inline void FuzzLayoutFile(const uint8_t* data, size_t size, bool ini) {
    static const bool prepared = [] {
        Layout_t::InitStatics();
        Tileset& tileset = TTilesets::All().emplace_back();
        tileset.entries.resize(42);
        tileset.entries[27].group = 1;
        tileset.entries[40].type = 6;
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(0);
        return true;
    }();
    (void)prepared;
    const std::string path = ini ? "fuzz.ini" : "fuzz.xml";
    KS50::RegisterMemoryFile(path.c_str(), data, size);
    static Layout_t layout;
    if (ini ? layout.LoadIni(path) : layout.LoadXml(path)) {
        // tile % 45 gives faces 0 to 44, so tile 47 gets face 2 and tiles 42 to 44 get faces past
        // the last tileset entry.
        for (int32_t tile = 0; tile < layout.itemCount; ++tile)
            layout.SetFace(tile, tile % 45);
        layout.ApplySpecialTileImages();
        layout.RebuildPairs();
        layout.NextHint();
        layout.BuildAppearOrder();
        layout.TileAtPoint(300, 300);
        layout.DrawSelf();
        layout.IsCleared();
    }
    KS50::RegisterMemoryFile(path.c_str(), nullptr, 0);
}
