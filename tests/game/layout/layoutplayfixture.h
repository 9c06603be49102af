/*
 * Provides a test fixture that plays a layout through hover and click and turns every listener
 * call into one text line. RecordingLayoutListener writes each callback's name and arguments, with
 * tile pointers shown as their index or "none", and skips hovers unless hovers is set.
 * LoadTileLines builds an XML layout in the temp folder with two layers on a 24 by 40 grid, loads
 * it, then sets faces on the first tiles and rebuilds the pairs. SetUp must install the tileset
 * and connect the listener before a test loads or clicks, and TakeLines hands over the lines
 * recorded so far and empties the record.
 */
#pragma once
// A layout played through hover and click, with a listener that writes down
// what it hears: one line per call, tile arguments as tile indices.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "game/layout/layout.h"
#include "game/layout/tilesets.h"
#include "tests/support/tempfolder.h"

class RecordingLayoutListener : public LayoutListener {
public:
    // Only the second tile of the removed pair is written, and the layout pointer is ignored.
    void OnPairRemoved(TileCell* second, Layout_t*) override { Add("PairRemoved", second); }
    void OnPairMismatch() override { Add("PairMismatch"); }
    // The record carries a tile index rather than a pointer, so it is written as a number
    // directly.
    void OnUndoTile(const UndoRecord& record) override {
        Add("UndoTile " + std::to_string(record.tile));
    }
    void OnTileSelected(TileCell* tile, Layout_t*) override { Add("TileSelected", tile); }
    void OnTileHover(TileCell* tile) override {
        if (hovers) Add("TileHover", tile);
    }
    void OnTileBlocked() override { Add("TileBlocked"); }
    void OnChainUnlocked() override { Add("ChainUnlocked"); }
    void OnLayoutChanged() override { Add("LayoutChanged"); }
    // All three tiles are written in order, and a null bonus prints as "none", so every swap still
    // gives exactly one line.
    void OnSwapBonus(TileCell* first, TileCell* second, TileCell* bonus, Layout_t*) override {
        Add("SwapBonus " + Name(first) + " " + Name(second) + " " + Name(bonus));
    }
    // The tile list comes first in the List format and the bonus tile after it, e.g. "RemoverBonus
    // [3,7] 12".
    void OnRemoverBonus(const std::vector<int32_t>& tiles, TileCell* bonus, Layout_t*) override {
        Add("RemoverBonus " + List(tiles) + " " + Name(bonus));
    }
    void OnChangeBonus(const std::vector<int32_t>& tiles, TileCell* bonus, Layout_t*) override {
        Add("ChangeBonus " + List(tiles) + " " + Name(bonus));
    }
    void OnSwapFirstPicked() override { Add("SwapFirstPicked"); }
    void OnChangeFirstPicked() override { Add("ChangeFirstPicked"); }
    void OnSwapApplied() override { Add("SwapApplied"); }
    void OnChangeApplied() override { Add("ChangeApplied"); }
    void OnRemoverApplied() override { Add("RemoverApplied"); }
    void OnBonusTile(int32_t kind, TileCell* bonus) override {
        Add("BonusTile " + std::to_string(kind), bonus);
    }
    void OnBonusEnded(int32_t kind, TileCell* bonus) override {
        Add("BonusEnded " + std::to_string(kind), bonus);
    }
    void OnCombo(int32_t count, TileCell* second) override {
        Add("Combo " + std::to_string(count), second);
    }
    void OnTimeBonus(TileCell* second) override { Add("TimeBonus", second); }
    // The tile pointer is dropped and only the key is written.
    void OnTileRingAdd(TileCell*, int32_t key) override { Add("RingAdd " + std::to_string(key)); }
    void OnTileRingRemove(TileCell*, int32_t key) override {
        Add("RingRemove " + std::to_string(key));
    }
    void OnTileBonusPoints(TileCell*) override { Add("BonusPoints"); }

    // Grows by one entry per recorded call, in call order, until TakeLines empties it.
    std::vector<std::string> lines;
    bool hovers = false; // hovers are written down only when asked

private:
    // A null tile prints as "none", so callbacks that pass no tile still produce a readable line.
    static std::string Name(const TileCell* tile) {
        return tile ? std::to_string(tile->index) : "none";
    }
    // Joins the entries with commas and no spaces: {} gives "[]", {4} gives "[4]", and {4,9} gives
    // "[4,9]"; the comma is added only before entries after the first.
    static std::string List(const std::vector<int32_t>& tiles) {
        std::string text = "[";
        for (size_t i = 0; i < tiles.size(); ++i)
            text += (i ? "," : "") + std::to_string(tiles[i]);
        return text + "]";
    }
    void Add(const std::string& line) { lines.push_back(line); }
    // The name and the tile are separated by one space, e.g. "TileSelected 3".
    void Add(const std::string& name, const TileCell* tile) { Add(name + " " + Name(tile)); }
};

// Tile lines into the layout through a file in the folder, on two layers;
// then the given faces for the first tiles.
inline void LoadTileLines(Layout_t& layout, const testsupport::TempFolder& folder,
                          const std::vector<std::string>& lines,
                          const std::vector<int32_t>& faces) {
    // The items count is the number of lines, and each line becomes one coll element in order, so
    // tile i is the i-th line.
    std::string xml = "<layout><info items=\"" + std::to_string(lines.size()) +
                      "\" layers=\"2\" rows=\"24\" cols=\"40\"/>";
    for (const std::string& line : lines)
        xml += "<coll i=\"" + line + "\"/>";
    folder.Write("l.xml", xml + "</layout>");
    // ASSERT_TRUE returns from this void function when the load fails, so faces and pairs are then
    // left untouched.
    ASSERT_TRUE(layout.LoadXml("::" + (folder / "l.xml")));
    // faces[i] goes to tile i, and tiles past faces.size() keep the face the load gave them.
    for (size_t tile = 0; tile < faces.size(); ++tile)
        layout.SetFace(static_cast<int32_t>(tile), faces[tile]);
    // Pairs are rebuilt only after every face is set, so the pair list matches the final faces.
    layout.RebuildPairs();
}

class LayoutPlayFixture : public testing::Test {
protected:
    // Faces 1-44 are ordinary (28-31 form group 1), then one entry for each
    // special type, in this order.
    static constexpr int32_t kSpecialTypes[] = {1, 2, 4, 5, 6, 8, 9, 16};

    // Runs once for the whole suite, before any test builds a layout.
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        // A fresh tileset is appended for every test and TearDown frees them all, so
        // SelectIndex(0) selects this test's tileset.
        Tileset& tileset = TTilesets::All().emplace_back();
        tileset.entries.resize(44);
        // The entry for face f sits at index f - 1, so faces 28 to 31 use entries 27 to 30.
        for (int32_t face = 28; face <= 31; ++face)
            tileset.entries[static_cast<size_t>(face) - 1].group = 1;
        // The eight special entries take indices 44 to 51, which are faces 45 to 52, in
        // kSpecialTypes order.
        for (int32_t type : kSpecialTypes)
            tileset.entries.emplace_back().type = type;
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(0);
        // The listener is declared before the layout, so it is destroyed after the layout that
        // points at it.
        layout.layoutListener = &listener;
    }
    void TearDown() override { TTilesets::FreeAll(); }

    // The special type's face: its entry's position plus one.
    static int32_t FaceOfType(int32_t type) {
        // Linear search by position: type 5 sits at position 3 and gives face 48, and a type that
        // is not listed gives 0.
        for (size_t i = 0; i < std::size(kSpecialTypes); ++i)
            if (kSpecialTypes[i] == type) return 45 + static_cast<int32_t>(i);
        return 0;
    }
    // Tile lines into the layout, on two layers; then the given faces for the
    // first tiles.
    void Load(const std::vector<std::string>& lines, const std::vector<int32_t>& faces) {
        // Pairs come out already rebuilt, so a test can click straight after loading.
        LoadTileLines(layout, folder, lines, faces);
    }
    // The mouse moves to the tile's picture centre and clicks there.
    bool Click(int32_t tile) {
        // OnClick takes no point, so OnHover must first move to the centre; the float centre is
        // truncated to int.
        const TileCell& t = layout.Tile(tile);
        layout.OnHover(static_cast<int32_t>(t.centreX), static_cast<int32_t>(t.centreY));
        return layout.OnClick();
    }
    std::vector<std::string> TakeLines() {
        std::vector<std::string> taken;
        // Swapping with an empty vector hands back everything recorded and leaves the listener
        // empty for the next step.
        taken.swap(listener.lines);
        return taken;
    }

    // The folder is declared before the layout, so it already exists when Load writes the file.
    testsupport::TempFolder folder;
    RecordingLayoutListener listener;
    Layout_t layout;
};
