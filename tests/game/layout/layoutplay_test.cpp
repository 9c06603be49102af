/*
 * Tests Layout_t during play: clicks, hovering, chains between locks, combos and the time bonus,
 * target tiles and tools. At the end, a scripted game clears a real level. LayoutPlayFixture
 * records each listener event as a line, and TakeLines returns the lines and empties the list, so
 * a case sees only its own events. Table-driven tests call LoadBoard again before each case,
 * because clicks and removals change the board. The last test loads the classic tileset and a
 * shipped layout, deals with a fixed seed, and clicks each hinted pair at its on-screen centre
 * until the board is empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "game/scenes/tool.h"
#include "tests/game/layout/layoutplayfixture.h"

namespace {

using Lines = std::vector<std::string>;

// Row 0: four free tiles, faces 3, 3, 5, 7. Row 4: tiles 4-6 side by side
// (5 has no free side); tile 7 under tile 8. Row 10: locks 9 and 13 of type
// 8 with the type-9 chain 10-12 between them. Column 20: locks 14 and 17 of
// type 6 with a vertical type-7 chain of 15 and 16. Tile 18 is a target.
class LayoutPlayTest : public LayoutPlayFixture {
protected:
    void SetUp() override {
        LayoutPlayFixture::SetUp();
        LoadBoard();
    }
    void LoadBoard() {
        // Only tiles 0-8 get faces from the list. The others take theirs from their line types,
        // which are one higher than the tile types (line type 9 gives a type 8 lock).
        Load({"0;0;0;1;0", "0;0;4;1;0", "0;0;8;1;0", "0;0;12;1;0", "0;4;20;1;0", "0;4;22;1;0",
              "0;4;24;1;0", "0;4;0;1;0", "1;4;1;1;0", "0;10;0;9;0", "0;10;2;10;0", "0;10;4;10;0",
              "0;10;6;10;0", "0;10;8;9;0", "0;14;30;7;0", "0;16;30;8;0", "0;18;30;8;0",
              "0;20;30;7;0", "0;14;0;17;0"},
             {3, 3, 5, 7, 9, 10, 11, 12, 13});
    }
    // Free tiles in rows of ten; tiles 2k and 2k + 1 share face k + 1.
    void LoadPairs(int32_t pairs) {
        std::vector<std::string> lines;
        std::vector<int32_t> faces;
        for (int32_t tile = 0; tile < 2 * pairs; ++tile) {
            // Row is tile / 10 * 4 and column is tile % 10 * 4. For example, tile 13 lands at row
            // 4, column 12 and gets face 13 / 2 + 1 = 7.
            lines.push_back("0;" + std::to_string(tile / 10 * 4) + ";" +
                            std::to_string(tile % 10 * 4) + ";1;0");
            faces.push_back(tile / 2 + 1);
        }
        Load(lines, faces);
    }
};

} // namespace

TEST_F(LayoutPlayTest, ClicksReportInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<int32_t> clicks;
        Lines lines;
    };
    // A covered tile only reports a mismatch. An uncovered tile with no free side reports
    // TileBlocked first. For a pair of locks, ChainUnlocked comes before LayoutChanged.
    const Case cases[] = {
        {"a matching pair", {0, 1}, {"TileSelected 0", "PairRemoved 1", "LayoutChanged"}},
        {"a tile that does not match",
         {0, 2},
         {"TileSelected 0", "PairMismatch", "TileSelected 2"}},
        {"the selected tile again", {0, 0}, {"TileSelected 0", "TileSelected 0"}},
        {"an uncovered tile without a free side", {5}, {"TileBlocked", "PairMismatch"}},
        {"a covered tile", {7}, {"PairMismatch"}},
        {"the two locks of a chain",
         {9, 13},
         {"TileSelected 9", "PairRemoved 13", "ChainUnlocked", "LayoutChanged"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBoard();
        // The return values are ignored; only the recorded lines are compared.
        for (int32_t tile : c.clicks)
            Click(tile);
        EXPECT_EQ(TakeLines(), c.lines);
    }
}

TEST_F(LayoutPlayTest, ARemovalIsOneUndoStepAndClearsThePicks) {
    EXPECT_TRUE(Click(0));
    EXPECT_EQ(layout.selected, 0);
    // Set so the test can see the removal reset it to -1.
    layout.hintIndex = 0;
    EXPECT_TRUE(Click(1));
    EXPECT_FALSE(layout.Tile(0).present);
    EXPECT_FALSE(layout.Tile(1).present);
    // 19 tiles minus the removed pair leaves 17.
    EXPECT_EQ(layout.presentCount, 17);
    EXPECT_EQ(layout.selected, -1);
    EXPECT_EQ(layout.candidate, -1);
    EXPECT_EQ(layout.hoveredTile, -1);
    EXPECT_EQ(layout.hintIndex, -1);
    ASSERT_EQ(layout.undoHistory.size(), 1u);
    // One undo step holds two records, one per tile.
    EXPECT_EQ(layout.undoHistory[0].size(), 2u);
    layout.Undo();
    EXPECT_TRUE(layout.Tile(0).present);
    EXPECT_TRUE(layout.Tile(1).present);
}

TEST_F(LayoutPlayTest, WithoutAListenerEverythingElseStillRuns) {
    // With no listener, the blocked click, the pair and the chain must still do their work.
    layout.layoutListener = nullptr;
    Click(5);
    Click(0);
    EXPECT_TRUE(Click(1));
    EXPECT_FALSE(layout.Tile(1).present);
    Click(9);
    Click(13);
    EXPECT_FALSE(layout.Tile(11).present) << "the chain went";
    // Two removals with no Update between them count as a combo of 2.
    EXPECT_EQ(layout.comboCounter, 2);
}

TEST_F(LayoutPlayTest, HoverPicksFreeTilesOnlyOutsideBonusModes) {
    // Turns on recording of TileHover lines.
    listener.hovers = true;
    const TileCell& covered = layout.Tile(7);
    const int32_t x = static_cast<int32_t>(covered.centreX);
    const int32_t y = static_cast<int32_t>(covered.centreY);
    // Tile 7 is covered, so it becomes the hovered tile but not the candidate.
    EXPECT_TRUE(layout.OnHover(x, y));
    EXPECT_EQ(layout.hoveredTile, 7);
    EXPECT_EQ(layout.candidate, -1);
    // Bonus mode is set by hand; in it a covered tile can be the candidate.
    layout.bonusMode = 1;
    EXPECT_TRUE(layout.OnHover(x, y));
    EXPECT_EQ(layout.candidate, 7) << "bonus modes ignore freedom";
    EXPECT_TRUE(layout.OnHover(x, y));
    EXPECT_EQ(layout.candidate, 7);
    const TileCell& lock = layout.Tile(9);
    EXPECT_TRUE(
        layout.OnHover(static_cast<int32_t>(lock.centreX), static_cast<int32_t>(lock.centreY)));
    // Tile 9 is a lock, so it cannot be the candidate in a bonus mode.
    EXPECT_EQ(layout.candidate, -1) << "only ordinary tiles in bonus modes";
    // (1000, 700) is off every tile, so the hover returns false.
    EXPECT_FALSE(layout.OnHover(1000, 700));
    EXPECT_EQ(layout.hoveredTile, -1);
    // A new candidate is reported; the same one again, or none, reports none.
    EXPECT_EQ(TakeLines(), (Lines{"TileHover none", "TileHover 7", "TileHover none",
                                  "TileHover none", "TileHover none"}));
}

TEST_F(LayoutPlayTest, ChainsGoOnlyWhenWholeAndBothLocksAreGone) {
    struct Case {
        const char* what;
        int32_t first, second; // the pair of locks
        int32_t missing;       // a link taken away beforehand, or -1
        std::vector<int32_t> links;
        bool unlocked;
    };
    const Case cases[] = {
        {"horizontal, whole", 9, 13, -1, {10, 11, 12}, true},
        {"horizontal, one link missing", 9, 13, 11, {10, 12}, false},
        {"horizontal, picked right to left", 13, 9, -1, {10, 11, 12}, true},
        {"vertical, whole", 14, 17, -1, {15, 16}, true},
        {"vertical, one link missing", 17, 14, 16, {15}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBoard();
        // One link is removed first, so the chain is no longer whole.
        if (c.missing >= 0) layout.RemoveTile(c.missing, 0, false, true);
        layout.selected = c.first;
        layout.candidate = c.second;
        // UnlockChain does nothing while both locks are still present.
        EXPECT_EQ(layout.UnlockChain(c.first, c.second), 0) << "both locks still there";
        // Removes the pair set up in selected and candidate.
        layout.RemoveSelectedPair();
        for (int32_t link : c.links)
            EXPECT_EQ(layout.Tile(link).present, !c.unlocked) << "link " << link;
        const Lines lines = TakeLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "ChainUnlocked"), c.unlocked ? 1 : 0);
        if (!c.unlocked) continue;
        ASSERT_EQ(layout.undoHistory.size(), 1u);
        // The locks' two records plus one per link, with the chain record last. For example, the
        // horizontal chain gives 2 + 3 = 5.
        EXPECT_EQ(layout.undoHistory[0].size(), 2 + c.links.size());
        EXPECT_EQ(layout.undoHistory[0].back().kind, UndoRecord::kChain);
    }
}

TEST_F(LayoutPlayTest, ALockWithoutPartnerHoldsNoChain) {
    // A lock whose partner never existed, with one link beside it.
    Load({"0;0;0;9;0", "0;0;2;10;0"}, {});
    EXPECT_FALSE(layout.IsChainSpan(0, 8));
    layout.RemoveTile(0, 0, false, true);
    // With the only lock removed and -1 as partner, the link must stay.
    EXPECT_EQ(layout.UnlockChain(0, -1), 0);
    EXPECT_TRUE(layout.Tile(1).present);
}

TEST_F(LayoutPlayTest, CombosCountQuickRemovals) {
    struct Case {
        const char* what;
        std::vector<float> gaps; // seconds before each removal
        std::vector<int32_t> counters;
        Lines lines;
    };
    // A removal counts as quick only when under 2.5 s: exactly 2.5 s resets the counter, and a
    // slow removal breaks the row back to 0.
    const Case cases[] = {
        {"three quick removals, then three more",
         {2.4f, 2.4f, 2.4f, 2.4f, 2.4f, 2.4f},
         {1, 2, 3, 2, 1, 0},
         {"Combo 2 3", "Combo 3 5", "TimeBonus 5"}},
        {"exactly 2.5 s after the one before", {1.0f, 2.5f}, {1, 0}, {}},
        {"more than 2.5 s after the deal", {2.6f}, {0}, {}},
        {"a slow one breaks the row", {1.0f, 3.0f, 1.0f, 1.0f}, {1, 0, 1, 2}, {"Combo 2 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadPairs(10);
        std::vector<int32_t> counters;
        Lines combos;
        for (size_t k = 0; k < c.gaps.size(); ++k) {
            // Time moves on before each pair is clicked, so the gap is measured from the previous
            // removal, or from loading for the first.
            layout.Update(c.gaps[k]);
            Click(static_cast<int32_t>(2 * k));
            Click(static_cast<int32_t>(2 * k + 1));
            ASSERT_FALSE(layout.Tile(static_cast<int32_t>(2 * k + 1)).present);
            counters.push_back(layout.comboCounter);
            // rfind(prefix, 0) == 0 is a prefix test: only Combo and TimeBonus lines are kept.
            for (const std::string& line : TakeLines())
                if (line.rfind("Combo", 0) == 0 || line.rfind("TimeBonus", 0) == 0)
                    combos.push_back(line);
        }
        EXPECT_EQ(counters, c.counters);
        EXPECT_EQ(combos, c.lines);
    }
}

TEST_F(LayoutPlayTest, TheTimeBonusEndsWithTheCountDown) {
    LoadPairs(6);
    for (int32_t pair = 0; pair < 6; ++pair) {
        // Each pair is removed 1 s after the one before.
        layout.Update(1.0f);
        Click(2 * pair);
        Click(2 * pair + 1);
    }
    EXPECT_EQ(layout.comboCounter, 0);
    EXPECT_TRUE(layout.timeBonusGiven);
    EXPECT_FLOAT_EQ(layout.timeBonus, 27.0f);
    layout.Update(0.5f);
    // One update of 0.5 s inside the bonus period clears the flag.
    EXPECT_FALSE(layout.timeBonusGiven) << "the next update in the bonus period";
}

TEST_F(LayoutPlayTest, ATargetTileIsSelectedWithItsNotice) {
    EXPECT_TRUE(Click(18));
    // The target tile's notice key is set as the message.
    EXPECT_EQ(layout.messageText, "needcollhere");
    EXPECT_EQ(layout.selected, 18);
    EXPECT_EQ(TakeLines(), Lines{"TileSelected 18"});
    Click(2);
    EXPECT_EQ(layout.messageText, "") << "every click empties it first";
}

TEST_F(LayoutPlayTest, AnAcceptedToolMakesATargetAPairTile) {
    struct Case {
        const char* what;
        const char* tool;
        int32_t tile, toolLimit;
        int32_t type, face, toolCounter;
        bool wrongTool;
    };
    // A refused tool and a tool with no uses left both leave the target as type 16. On an ordinary
    // tile the use is counted but nothing changes. On the target, the tile becomes a type 6 pair
    // tile.
    const Case cases[] = {
        {"a refused tool", "hammer", 18, TObject::kNoLimit, 16, FaceOfType(16), -1, true},
        {"an ordinary tile", "key", 2, TObject::kNoLimit, 0, 5, 0, false},
        {"the target", "key", 18, TObject::kNoLimit, 6, FaceOfType(6), 0, false},
        {"no tool use left", "key", 18, 0, 16, FaceOfType(16), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBoard();
        layout.acceptedTools = {"key"};
        layout.maxClicksTool = c.toolLimit;
        // Starting at -1 shows whether the click counted a use of the tool.
        layout.toolCounter = -1;
        TTool tool;
        tool.id = c.tool;
        tool.hotSpotX = -10;
        tool.hotSpotY = 5;
        const TileCell& tile = layout.Tile(c.tile);
        // The point is offset by the opposite of the hot spot (-10, 5), so the hit falls on the
        // tile's centre.
        EXPECT_TRUE(layout.OnMouseDown(static_cast<int32_t>(tile.centreX) + 10,
                                       static_cast<int32_t>(tile.centreY) - 5, &tool));
        EXPECT_EQ(layout.toolCounter, c.toolCounter);
        EXPECT_EQ(layout.wrongTool, c.wrongTool);
        // All four cells of the tile must change together.
        for (size_t cell = 0; cell < 4; ++cell) {
            const TileCell& part = layout.cells[static_cast<size_t>(c.tile) * 4 + cell];
            EXPECT_EQ(part.type, c.type) << "cell " << cell;
            EXPECT_EQ(part.face, c.face) << "cell " << cell;
        }
        if (c.type == 6) {
            EXPECT_EQ(tile.entry, &TTilesets::Current()->entries[48]);
        }
    }
    EXPECT_FALSE(layout.OnMouseDown(1000, 700, nullptr)) << "no tile there";
}

TEST(LayoutScriptedPlay, HintedPairsClickedOnScreenClearTheDemoLevel) {
    Layout_t::InitStatics();
    TImageTextureMakers makers;
    // Both makers return empty texture references, so loading the real tileset creates no
    // textures.
    makers.get = [](const KS50::KString&) { return KS50::TTextureRef(); };
    makers.getWithMask = [](const KS50::KString&, const KS50::KString&) {
        return KS50::TTextureRef();
    };
    SetImageTextureMakers(makers);
    testsupport::TempFolder folder;
    const std::string assets = "::" + std::string(QX_SOURCE_DIR) + "/assets/";
    // A tilesets index in the temp folder points at the shipped classic tileset.
    folder.Write("tilesets.xml", "<tilesets><tileset path=\"" + assets +
                                     "tilesets/classic.xml\" name=\"classic\"/></tilesets>");
    TTilesets::Load("::" + (folder / "tilesets.xml"));
    TTilesets::SelectIndex(0);
    ASSERT_NE(TTilesets::Current(), nullptr);
    ASSERT_GE(TTilesets::Current()->entries.size(), 42u);

    Layout_t layout;
    ASSERT_TRUE(layout.LoadXml(assets + "layouts/firststeps.xml"));
    // 16 tiles make at most 8 pairs, which is the bound of the move loop below.
    ASSERT_EQ(layout.itemCount, 16);
    KS50::SeedRand(2026);
    layout.Deal(true);
    const auto clickOnScreen = [&layout](int32_t tile) {
        const TileCell& t = layout.Tile(tile);
        const TileScreenRect& rect = Layout_t::ScreenRect(t.layer, t.row, t.column);
        // The hover must land on the tile and make it the candidate before the click.
        ASSERT_TRUE(layout.OnHover(rect.x + rect.width / 2, rect.y + rect.height / 2));
        ASSERT_EQ(layout.candidate, tile);
        EXPECT_TRUE(layout.OnClick());
    };
    // Stops early once the board is cleared.
    for (int32_t move = 0; move < 8 && !layout.IsCleared(); ++move) {
        SCOPED_TRACE(move);
        ASSERT_TRUE(layout.NextHint());
        // The two tiles of the current hint; they are clicked in this order.
        const int32_t first = layout.HintTile(false), second = layout.HintTile(true);
        clickOnScreen(first);
        clickOnScreen(second);
        EXPECT_FALSE(layout.Tile(second).present);
    }
    EXPECT_TRUE(layout.IsCleared());
    EXPECT_EQ(layout.presentCount, 0);
    TTilesets::FreeAll();
    // Restores the default makers so that later tests are unaffected.
    SetImageTextureMakers(TImageTextureMakers());
}
