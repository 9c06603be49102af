/*
 * Tests the layout's undo history: undoing a removed pair with listener reports, an empty history,
 * the end of a free-tiles bonus, a large state with three steps that goes through SaveState and
 * LoadState, and random bytes fed to LoadState. RemoveStep builds one step the way the layout is
 * driven here: it clears currentStep, removes each tile so that a record lands there, then pushes
 * a copy onto undoHistory. Undo takes the step pushed last, so steps come back newest first.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/support/basebuffer.h"
#include "game/layout/layout.h"
#include "game/layout/tilesets.h"
#include "tests/support/tempfolder.h"

namespace {

// Records only undo and bonus-end calls; every other callback goes to LayoutListener's own
// versions.
struct UndoJournal : LayoutListener {
    void OnUndoTile(const UndoRecord& record) override {
        lines.push_back("undo " + std::to_string(record.tile));
    }
    void OnBonusEnded(int32_t kind, TileCell* tile) override {
        // The tile is dereferenced without a check, so this listener expects a tile on every bonus
        // end.
        lines.push_back("bonus ended " + std::to_string(kind) + " " + std::to_string(tile->index));
    }
    std::vector<std::string> lines;
};

class LayoutUndoTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        Tileset& tileset = TTilesets::All().emplace_back();
        // 300 entries, so every face the big pile uses (1 to 290) has an entry.
        tileset.entries.resize(300);
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(0);
        layout.layoutListener = &journal;
    }
    void TearDown() override { TTilesets::FreeAll(); }

    void Load(const std::vector<std::string>& lines, Layout_t& into) {
        std::string xml = "<layout><info items=\"" + std::to_string(lines.size()) +
                          "\" layers=\"2\" rows=\"24\" cols=\"40\"/>";
        for (const std::string& line : lines)
            xml += "<coll i=\"" + line + "\"/>";
        folder.Write("undo.xml", xml + "</layout>");
        ASSERT_TRUE(into.LoadXml("::" + (folder / "undo.xml")));
    }
    // Removes the tiles as one recorded step.
    void RemoveStep(Layout_t& from, const std::vector<int32_t>& tiles) {
        // currentStep collects the records that RemoveTile makes, so it is emptied first to keep
        // steps apart.
        from.currentStep.clear();
        for (int32_t tile : tiles)
            from.RemoveTile(tile, UndoRecord::kRemoved, true, true);
        // A copy is pushed, and currentStep keeps its records until the next clear.
        from.undoHistory.push_back(from.currentStep);
    }

    testsupport::TempFolder folder;
    UndoJournal journal;
    Layout_t layout;
};

// 300 tiles: a full layer of 240 and 60 on the layer above.
std::vector<std::string> BigPile() {
    // Builds the tile lines for a pile of exactly 300 tiles.
    std::vector<std::string> lines;
    // Layer 0 takes rows 0 to 22 and columns 0 to 38 in steps of 2, 12 * 20 = 240 tiles; layer 1
    // keeps only rows 0, 2 and 4, 3 * 20 = 60, which makes 300.
    for (int layer = 0; layer < 2; ++layer)
        for (int row = 0; row <= 22 && lines.size() < 300; row += 2)
            for (int column = 0; column <= 38 && lines.size() < 300; column += 2)
                if (layer == 0 || (row < 6)) {
                    lines.push_back(std::to_string(layer) + ";" + std::to_string(row) + ";" +
                                    std::to_string(column) + ";" +
                                    std::to_string(lines.size() % 7 == 0 ? 7 : 1) + ";0");
                }
    return lines;
}

} // namespace

TEST_F(LayoutUndoTest, UndoBringsAPairBack) {
    Load({"0;0;0;1;0", "0;0;10;1;0", "0;6;0;1;0"}, layout);
    layout.SetFace(0, 3);
    layout.SetFace(1, 3);
    layout.SetFace(2, 4);
    layout.RebuildPairs();
    ASSERT_EQ(layout.pairs.size(), 1u);
    RemoveStep(layout, {0, 1});
    layout.RebuildPairs();
    EXPECT_TRUE(layout.NoMoves());
    EXPECT_EQ(layout.removableCount, 1);
    EXPECT_EQ(layout.grid.At(0, 0, 0), -1);

    EXPECT_EQ(layout.Undo(), 3);
    // Each restored tile is reported in the order it was recorded.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"undo 0", "undo 1"}));
    EXPECT_TRUE(layout.Tile(0).present);
    EXPECT_EQ(layout.Tile(1).face, 3);
    EXPECT_EQ(layout.grid.At(0, 0, 0), 1);
    ASSERT_EQ(layout.pairs.size(), 1u);
    EXPECT_EQ(layout.pairs[0][0], (std::pair<int32_t, int32_t>{0, 1}));
    EXPECT_TRUE(layout.undoHistory.empty());
    EXPECT_EQ(layout.currentStep.size(), 2u);
}

TEST_F(LayoutUndoTest, AnEmptyHistoryUndoesNothing) {
    Load({"0;0;0;1;0"}, layout);
    layout.selected = 0;
    // With nothing to undo, Undo returns 0, reports nothing and keeps the selection.
    EXPECT_EQ(layout.Undo(), 0);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(layout.selected, 0);
}

TEST_F(LayoutUndoTest, AFreeTilesBonusComesBackAndEnds) {
    Load({"0;0;0;6;0", "0;0;10;1;0"}, layout);
    layout.currentStep.clear();
    // The tile is removed with the free-tiles bonus kind rather than as part of a pair.
    layout.RemoveTile(0, UndoRecord::kFreeTilesBonus, true, true);
    layout.undoHistory.push_back(layout.currentStep);
    layout.Undo();
    // Undo reports the tile first, then a bonus of kind 4 ending on that same tile.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"undo 0", "bonus ended 4 0"}));
    EXPECT_TRUE(layout.Tile(0).present);
}

TEST_F(LayoutUndoTest, ABigPileSurvivesSaveAndRestoreWithItsHistory) {
    const std::vector<std::string> lines = BigPile();
    ASSERT_EQ(lines.size(), 300u);
    Load(lines, layout);
    // Tiles 0 to 289 get faces 1 to 290, then the faces wrap, so tile 290 gets face 1 again.
    for (int32_t tile = 0; tile < 300; ++tile)
        layout.SetFace(tile, 1 + tile % 290);
    RemoveStep(layout, {10, 270});
    RemoveStep(layout, {260, 299});
    RemoveStep(layout, {5, 280, 281});

    TBufferBin buffer;
    layout.SaveState(buffer);
    Layout_t copy;
    // The copy is loaded with the same tile lines before LoadState is applied to it.
    Load(lines, copy);
    TBufferBin reader;
    // The reader sees exactly the bytes that SaveState wrote.
    reader.LoadFromMemory(buffer.Data(), static_cast<size_t>(buffer.SizeInBytes()));
    copy.LoadState(reader);
    for (int32_t tile = 0; tile < 300; ++tile) {
        SCOPED_TRACE(tile);
        EXPECT_EQ(copy.Tile(tile).present, layout.Tile(tile).present);
        EXPECT_EQ(copy.Tile(tile).face, layout.Tile(tile).face);
        EXPECT_EQ(copy.Tile(tile).type, layout.Tile(tile).type);
    }
    ASSERT_EQ(copy.undoHistory.size(), 3u);
    // The expected steps are listed newest first, because each Undo takes the back of the history.
    for (const std::vector<int32_t>& expected :
         {std::vector<int32_t>{5, 280, 281}, {260, 299}, {10, 270}}) {
        const UndoStep& step = copy.undoHistory.back();
        ASSERT_EQ(step.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(step[i].tile, expected[i]);
            // Each record keeps the tile's face from before removal, e.g. tile 280 had 1 + 280 %
            // 290 = 281.
            EXPECT_EQ(step[i].face, 1 + expected[i] % 290);
        }
        copy.Undo();
        // After each Undo, every tile of that step is present again.
        for (int32_t tile : expected)
            EXPECT_TRUE(copy.Tile(tile).present) << tile;
    }
}

TEST_F(LayoutUndoTest, ArbitraryStateBytesLoadWithoutReadingOutsideTheTiles) {
    Load({"0;0;0;1;0", "0;0;10;1;0"}, layout);
    std::mt19937 random(11);
    for (int run = 0; run < 200; ++run) {
        // Each run feeds 0 to 63 random bytes.
        std::vector<uint8_t> bytes(random() % 64);
        // On even runs, byte 7 (or the last byte if there are fewer) is set to 1.
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        if (!bytes.empty() && run % 2 == 0) bytes[std::min<size_t>(7, bytes.size() - 1)] = 1;
        TBufferBin reader;
        reader.LoadFromMemory(bytes.data(), bytes.size());
        layout.LoadState(reader);
        // Every record that LoadState accepted must name one of the two loaded tiles.
        for (const UndoStep& step : layout.undoHistory)
            for (const UndoRecord& record : step)
                ASSERT_LT(record.tile, layout.itemCount);
        // Undo then runs on whatever history LoadState left behind.
        layout.Undo();
    }
}
