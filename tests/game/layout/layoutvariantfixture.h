#pragma once
// A variant layout on a small tileset of the test's own, loaded from tile
// lines, played by hover and click, with a listener that writes down what it
// hears and a log folder for the lines the variant writes.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/layout/tilesets.h"
#include "tests/game/layout/layoutplayfixture.h"
#include "tests/support/tempfolder.h"

template <typename Variant> class LayoutVariantFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        KS50::OpenLog(logFolder.Path().c_str());
        layout.layoutListener = &listener;
    }
    void TearDown() override {
        KS50::OpenLog(nullptr);
        TTilesets::FreeAll();
    }

    // The tileset, made current.
    static void UseTileset(const std::vector<TileInfo>& entries) {
        Tileset& tileset = TTilesets::All().emplace_back();
        tileset.entries = entries;
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(static_cast<int32_t>(TTilesets::All().size()) - 1);
    }
    static TileInfo Entry(int32_t type, int32_t group = 0, int32_t mast = 0) {
        TileInfo entry;
        entry.type = type;
        entry.group = group;
        entry.mast = mast;
        return entry;
    }
    // Tile lines "layer;row;column;type + 1;extra" into the layout; then the
    // given faces for the first tiles.
    void Load(const std::vector<std::string>& lines, const std::vector<int32_t>& faces = {}) {
        LoadTileLines(layout, folder, lines, faces);
    }
    // Ordinary tiles on layer 0 far enough apart to all be free.
    static std::vector<std::string> FreeTiles(int32_t count) {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < count; ++i)
            lines.push_back("0;" + std::to_string(4 * (i / 9)) + ";" + std::to_string(4 * (i % 9)) +
                            ";1;0");
        return lines;
    }
    std::vector<int32_t> Faces() const {
        std::vector<int32_t> faces;
        for (int32_t tile = 0; tile < layout.itemCount; ++tile)
            faces.push_back(layout.Tile(tile).face);
        return faces;
    }
    // The mouse moves to the tile's picture centre and clicks there.
    bool Click(int32_t tile) {
        const TileCell& t = layout.Tile(tile);
        const int32_t x = static_cast<int32_t>(t.centreX), y = static_cast<int32_t>(t.centreY);
        layout.OnHover(x, y);
        return layout.OnClick(x, y, nullptr);
    }
    bool RemovePair(int32_t first, int32_t second) {
        Click(first);
        return Click(second) && !layout.Tile(first).present && !layout.Tile(second).present;
    }
    // The log's lines that contain the text.
    std::vector<std::string> LogLines(const std::string& text) {
        std::vector<std::string> found;
        std::istringstream log(logFolder.Read("logfile.txt"));
        for (std::string line; std::getline(log, line);)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

    testsupport::TempFolder folder, logFolder;
    RecordingLayoutListener listener;
    Variant layout;
};
