#pragma once
// The catalogue of tilesets read at start-up from "tilesets/tilesets.xml":
// face f of a tile is entry f - 1 of the current tileset. Entry pictures load
// when a tileset is first selected and stay loaded, packed with the tile
// overlays on one atlas page so that a board draws from one texture.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/textureatlas.h"
#include "game/objects/staticimage.h"

struct TileInfo {
    int32_t group = 0; // 1 and 2 match within the group; 777 marks high-score tiles
    int32_t type = 0;  // the special tile type pictured, 0 for ordinary faces
    int32_t mast = 0;  // the suit the number variants read
    std::string sprite;
    StaticImage picture;
};

struct Tileset {
    std::vector<TileInfo> entries;
    std::string name;
    StaticImage preview;
    // Holds the page and the proxies the entry pictures load by name.
    KS50::TTextureAtlasRef atlas;
    bool picturesLoaded = false;
};

class TTilesets {
public:
    // Reads the catalogue; missing files give empty lists.
    static void Load(const std::string& path);
    // The first tileset with exactly that name, or null.
    static Tileset* FindByName(const std::string& name);
    // Nothing when no tileset has the name: the current one stays.
    static void SelectByName(const std::string& name);
    // Makes the tileset current and, the first time, packs its pictures with
    // "textures/over" and "textures/collgrey" into an atlas, then loads them.
    // An index outside the catalogue is logged and changes nothing.
    static void SelectIndex(int32_t index);
    // The current tileset, or null when the catalogue is empty.
    static Tileset* Current();
    static int32_t CurrentIndex();
    static std::vector<Tileset>& All();
    static void FreeAll();
};
