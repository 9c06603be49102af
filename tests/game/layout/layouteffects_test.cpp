// The remover's lightning and the swap's flight driving a layout's bonus
// modes, as a listener that reacts the way the board does would use them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/effectremover.h"
#include "game/presentation/effectsinus.h"
#include "game/scenes/objectsmanager.h"
#include "tests/game/layout/layoutplayfixture.h"

namespace {

// One update step. The "at N" counts in the expected lines are numbers of these steps: 1.25 s /
// 0.016 = 78.1, so the 79th step is the first past 1.25 s.
constexpr float kDt = 0.016f;

// Records the layout's events as RecordingLayoutListener does, starts the effects the board would
// start, and applies their results to the layout when they report back.
class EffectsListener : public RecordingLayoutListener,
                        public EffectRemoverListener,
                        public SwapListener {
public:
    explicit EffectsListener(Layout_t& layout) : layout(layout) { effects.owns = true; }

    void OnSwapBonus(TileCell* first, TileCell* second, TileCell* bonus, Layout_t* l) override {
        RecordingLayoutListener::OnSwapBonus(first, second, bonus, l);
        // One flight each way between the two swapped tiles. Only the second one has this object
        // as its listener, so OnSwapArrived is reported once.
        effects.Add(new EffectSinus(0, nullptr, Centre(first).x, Centre(first).y, Centre(second).x,
                                    Centre(second).y),
                    0);
        effects.Add(new EffectSinus(0, this, Centre(second).x, Centre(second).y, Centre(first).x,
                                    Centre(first).y),
                    0);
    }
    void OnRemoverBonus(const std::vector<int32_t>& tiles, TileCell* bonus, Layout_t* l) override {
        RecordingLayoutListener::OnRemoverBonus(tiles, bonus, l);
        // One target per tile of the group, at the tile's centre. The effect starts 20 px above
        // the centre of the bonus tile.
        std::vector<RemoverTarget> targets;
        for (int32_t tile : tiles)
            targets.push_back(Centre(&layout.Tile(tile)));
        const RemoverTarget start = Centre(bonus);
        effects.Add(new EffectRemover(targets, start.x, start.y - 20, this, 0), 0);
    }
    // Each strike removes its tile at once. The line records the update count so the test can
    // check when the strike came.
    void OnRemoverStrike(EffectRemover*, int32_t index, int32_t) override {
        TileCell* tile = layout.RemoverEntryTile(layout.removerList, index);
        lines.push_back("Strike " + std::to_string(tile->index) + " at " + std::to_string(updates));
        layout.RemoveTile(tile->index, UndoRecord::kRemoved, true, true);
    }
    // OnRemoverDone runs only after the last spark, and it leaves bonusMode at 0.
    void OnRemoverFinished(int32_t) override {
        lines.push_back("RemoverFinished at " + std::to_string(updates));
        layout.OnRemoverDone();
    }
    // The faces are exchanged only on arrival, so before this tile 5 still shows face 31.
    void OnSwapArrived(int32_t) override {
        lines.push_back("SwapArrived at " + std::to_string(updates));
        layout.ApplySwap();
    }

    // Updates until every effect has gone; false when they outlast the limit.
    bool RunEffects(int32_t limit) {
        // Counting starts at 1, so a line shows the number of the update that produced it. The
        // loop returns after the first update that leaves no effect.
        for (updates = 1; updates <= limit; ++updates) {
            effects.Update(kDt);
            if (effects.IsEmpty()) return true;
        }
        return false;
    }

    Layout_t& layout;
    ObjectsManager effects;
    int32_t updates = 0;

private:
    // Tile centres are truncated to int.
    static RemoverTarget Centre(const TileCell* tile) {
        return {static_cast<int32_t>(tile->centreX), static_cast<int32_t>(tile->centreY)};
    }
};

using Lines = std::vector<std::string>;

// Free tiles 0-4 with faces 28, 29, 30 (one group) and 5, 5; tile 5 (face
// 31, the group too) under tile 6; the swap and remover bonus tiles 7 and 8.
class LayoutEffectsTest : public LayoutPlayFixture {
protected:
    void SetUp() override {
        LayoutPlayFixture::SetUp();
        layout.layoutListener = &effects;
        // Tile 6 on layer 1 covers tile 5. Only seven faces are given: tiles 7 and 8 take theirs
        // from line types 2 and 5.
        Load({"0;0;0;1;0", "0;0;4;1;0", "0;0;8;1;0", "0;0;12;1;0", "0;0;16;1;0", "0;4;0;1;0",
              "1;4;1;1;0", "0;8;0;2;0", "0;8;8;5;0"},
             {28, 29, 30, 5, 5, 31, 7});
    }
    // Returns the lines so far and empties the list, so each check sees only the new ones.
    Lines Take() { return std::exchange(effects.lines, {}); }

    EffectsListener effects{layout};
};

} // namespace

// The remover, then tile 1 (face 29, group 1), picks every tile of that group, including tile 5,
// which is covered.
TEST_F(LayoutEffectsTest, LightningStrikesEveryTileOfTheGroupAndUndoBringsThemBack) {
    // A click on a bonus tile returns false; it only starts the bonus mode.
    EXPECT_FALSE(Click(8));
    EXPECT_TRUE(Click(1));
    EXPECT_EQ(Take(), (Lines{"TileSelected 8", "BonusTile 3 8", "RemoverBonus [0,1,2,5] 8"}));
    ASSERT_TRUE(effects.RunEffects(200));
    // 1.25 s of flight is the 79th update of 16 ms; the last spark fades 33 later.
    EXPECT_EQ(Take(), (Lines{"Strike 0 at 79", "Strike 1 at 79", "Strike 2 at 79", "Strike 5 at 79",
                             "RemoverFinished at 112", "RemoverApplied"}));
    EXPECT_EQ(layout.bonusMode, 0);
    // 9 tiles minus 4 struck tiles minus the remover itself leaves 4.
    EXPECT_EQ(layout.presentCount, 4);
    for (int32_t tile : {0, 1, 2, 5})
        EXPECT_FALSE(layout.Tile(tile).present) << tile;

    layout.Undo();
    // Undo brings back the four struck tiles and the remover tile, so all 9 are present.
    EXPECT_EQ(layout.presentCount, 9);
    for (int32_t tile : {0, 1, 2, 5, 8})
        EXPECT_TRUE(layout.Tile(tile).present) << tile;
}

TEST_F(LayoutEffectsTest, SwapExchangesTheFacesWhenTheFlightLands) {
    // The swap tile, then tile 5 and tile 3; tile 5 can be picked while covered.
    EXPECT_FALSE(Click(7));
    EXPECT_TRUE(Click(5));
    EXPECT_TRUE(Click(3));
    EXPECT_EQ(Take(), (Lines{"TileSelected 7", "BonusTile 1 7", "SwapFirstPicked", "TileSelected 5",
                             "SwapBonus 5 3 7"}));
    EXPECT_EQ(layout.Tile(5).face, 31);
    ASSERT_TRUE(effects.RunEffects(200));
    // 0.5 s of flight is the 32nd update of 16 ms.
    EXPECT_EQ(Take(), (Lines{"SwapArrived at 32", "SwapApplied"}));
    EXPECT_EQ(layout.Tile(5).face, 5);
    EXPECT_EQ(layout.Tile(3).face, 31);
    EXPECT_EQ(layout.bonusMode, 0);
}
