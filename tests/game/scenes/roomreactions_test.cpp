/*
 * Tests how a room reacts to the layout it holds as an object: removing a clicked pair, remover
 * strikes, bonus tile changes, the end of its removal list, showing matches while a bonus runs,
 * and hints. The fixture selects a tileset with loaded pictures. Place gives the room a four-tile
 * layout that reports to the room, and Click hovers over a tile's centre and then clicks. Watch
 * points the removal list's listener at AddedEffects so the added effect kinds can be read, and
 * Unwatch must hand the listener back to the room. Sounds come through SoundLog and owner calls
 * through RecordingOwner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/layout/layout.h"
#include "game/presentation/effectbonuschange.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/effectparticle.h"
#include "game/presentation/effectremover.h"
#include "game/presentation/simpleeffect2.h"
#include "game/scenes/room.h"
#include "game/layout/tilesets.h"
#include "tests/game/layout/layoutplayfixture.h"
#include "tests/game/scenes/roomtestsupport.h"
#include "tests/support/tempfolder.h"

namespace {

using Lines = std::vector<std::string>;

// Writes down the kind of every effect the list is given.
struct AddedEffects : ObjectsManagerListener {
    // The checks run in this order, so a type derived from an earlier class is counted under that
    // earlier kind.
    void OnObjectAdded(DrawObject* object) override {
        if (dynamic_cast<SimpleEffect2*>(object))
            kinds.push_back("copy");
        else if (dynamic_cast<EffectMultiply*>(object))
            kinds.push_back("burst");
        else if (dynamic_cast<EffectChange3One*>(object))
            kinds.push_back("ring");
        else if (dynamic_cast<EffectBonusChange*>(object))
            kinds.push_back("change");
        else
            kinds.push_back("other");
    }
    Lines kinds;
};

// A room holding a small layout as its object: tiles 0-3 side by side.
class RoomLayoutTest : public testing::Test {
protected:
    // The layout statics are set up once for the whole suite, before any test runs.
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        // A single tileset is added and selected before any layout loads. TearDown frees all
        // tilesets, so the next test starts with none.
        Tileset& tileset = TTilesets::All().emplace_back();
        tileset.entries.resize(44);
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(0);
        room.SetOwner(&owner);
    }
    void TearDown() override { TTilesets::FreeAll(); }

    // The layout with those faces becomes the room's object.
    Layout_t& Place(const std::vector<int32_t>& faces) {
        auto owned = std::make_unique<Layout_t>();
        Layout_t& layout = *owned;
        // The four tile lines place tiles 0 to 3 side by side. faces gives each tile's face in
        // that order, so equal faces form a pair.
        LoadTileLines(layout, folder, {"0;0;0;1;0", "0;0;4;1;0", "0;0;8;1;0", "0;0;12;1;0"}, faces);
        // With the room as listener, the layout's selections and removals reach the room's
        // reactions.
        layout.layoutListener = &room;
        // The room owns the layout from here. The returned reference stays valid while
        // room.objects holds it.
        room.objects.push_back(std::move(owned));
        return layout;
    }
    void Click(Layout_t& layout, int32_t tile) {
        const TileCell& t = layout.Tile(tile);
        // The hover at the tile's centre is what makes the following click land on that tile.
        layout.OnHover(int32_t(t.centreX), int32_t(t.centreY));
        layout.OnClick();
    }
    // Watches what goes into the removal list.
    void Watch() { room.removalEffects.listener = &added; }
    // Gives the list back to the room, so the room again hears events such as the list emptying.
    void Unwatch() { room.removalEffects.listener = &room; }
    // Updates the room until its removal list is empty, for at most 30 seconds.
    void RunRemovals() {
        // 600 steps of 0.05 s give the 30-second cap, and the loop stops early once the list is
        // empty.
        for (int i = 0; i < 600 && !room.removalEffects.IsEmpty(); ++i)
            room.Update(0.05f);
    }

    testsupport::TempFolder folder;
    roomtest::RecordingOwner owner;
    // The log records sounds from its construction until its destruction, so it only sees sounds
    // played while the fixture lives.
    roomtest::SoundLog sounds;
    AddedEffects added;
    TRoom room;
};

TEST_F(RoomLayoutTest, ARemovedPairFadesAndBurstsAndTellsTheOwner) {
    Layout_t& layout = Place({5, 5, 6, 6});
    EXPECT_EQ(room.GetLayout(), &layout);
    Watch();
    // Tiles 0 and 1 both have face 5, so the first click selects and the second removes the pair.
    // Each removed tile adds one copy and one burst.
    Click(layout, 0);
    Click(layout, 1);
    Unwatch();
    EXPECT_FALSE(layout.Tile(1).present);
    EXPECT_EQ(added.kinds, (Lines{"copy", "copy", "burst", "burst"}));
    EXPECT_TRUE(room.removalRunning);
    EXPECT_EQ(owner.calls, Lines{"OnLayoutPairRemoved"});
    // "SelectColl" comes from the first click and "RemoveColl" from the removal.
    EXPECT_EQ(sounds.Take(), (Lines{"SelectColl", "RemoveColl"}));
}

TEST_F(RoomLayoutTest, RemoverStrikesRemoveTheirTilesAndTheEndFinishesTheRemover) {
    Layout_t& layout = Place({5, 5, 6, 6});
    // Each strike's index picks its tile from removerList, so strike 0 aims at tile 2 and strike 1
    // at tile 3.
    layout.removerList = {2, 3};
    Watch();
    room.OnRemoverStrike(nullptr, 0, 0);
    EffectRemover passed({}, 0, 0, nullptr, 0);
    passed.drawPass = 1; // an effect past its strikes removes nothing
    // Tile 3 stays because this effect is past its strikes. Only strike 0 removed a tile, adding
    // one copy and one ring.
    room.OnRemoverStrike(&passed, 1, 0);
    Unwatch();
    EXPECT_FALSE(layout.Tile(2).present);
    EXPECT_TRUE(layout.Tile(3).present);
    EXPECT_EQ(added.kinds, (Lines{"copy", "ring"}));
    // Finishing the remover empties its list.
    room.OnRemoverFinished(0);
    EXPECT_TRUE(layout.removerList.empty());
}

TEST_F(RoomLayoutTest, AChangeStartedThroughChangeTilesChecksTheRoomsOwnLayout) {
    Place({5, 6, 7, 8}); // no pair left
    Watch();
    room.OnChangeTiles({0, 1});
    Unwatch();
    // A single bonus-change effect is added. Once it runs out, the emptied list makes the room
    // check its own layout, and with no pair there it plays "nomoremoves".
    EXPECT_EQ(added.kinds, Lines{"change"});
    RunRemovals();
    EXPECT_TRUE(room.removalEffects.IsEmpty());
    const Lines played = sounds.Take();
    EXPECT_EQ(played.front(), "changebonus");
    EXPECT_NE(std::find(played.begin(), played.end(), "nomoremoves"), played.end());
}

TEST_F(RoomLayoutTest, WithoutALayoutAChangeRunsNoEffectAndEndsNothing) {
    // With no layout among the room's objects, the change still plays "changebonus" but adds no
    // effect. The later end, list-empty and strike calls play nothing and leave the level
    // unfinished.
    room.OnChangeTiles({0, 1});
    EXPECT_TRUE(room.removalEffects.IsEmpty());
    room.OnBonusChangeDone(0);
    room.OnListEmpty();
    room.OnRemoverStrike(nullptr, 0, 0);
    EXPECT_EQ(sounds.Take(), Lines{"changebonus"});
    EXPECT_FALSE(room.levelDone);
}

TEST_F(RoomLayoutTest, AnEmptiedRemovalListEndsTheLevelOrFindsNoMoves) {
    struct Case {
        std::vector<int32_t> faces;
        std::vector<int32_t> removed;
        Lines sounds;
        bool done;
    };
    // Removing all four tiles finishes the level. Removing one tile from faces 5, 6, 7, 8 leaves
    // no pair and plays "nomoremoves". Removing one tile where the 6s still pair plays nothing.
    const Case cases[] = {
        {{5, 5, 6, 6}, {0, 1, 2, 3}, {"LevelComplete"}, true},
        {{5, 6, 7, 8}, {0}, {"nomoremoves"}, false},
        {{5, 5, 6, 6}, {0}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed.size());
        // Each case gets its own room and owner, so a finished level from one case does not carry
        // into the next.
        TRoom fresh;
        roomtest::RecordingOwner freshOwner;
        fresh.SetOwner(&freshOwner);
        auto owned = std::make_unique<Layout_t>();
        Layout_t& layout = *owned;
        LoadTileLines(layout, folder, {"0;0;0;1;0", "0;0;4;1;0", "0;0;8;1;0", "0;0;12;1;0"},
                      c.faces);
        fresh.objects.push_back(std::move(owned));
        for (int32_t tile : c.removed)
            layout.RemoveTile(tile, UndoRecord::kRemoved, true, true);
        // Pairs are rebuilt after the direct removals, so the end-of-list check sees the tiles as
        // they now are.
        layout.RebuildPairs();
        // Throws away the sounds from loading and removal, so only the end-of-list sounds are
        // compared.
        sounds.Take();
        // Marks a removal as running, as a real removal would, so that OnListEmpty has something
        // to end.
        fresh.removalRunning = true;
        fresh.OnListEmpty();
        fresh.OnListEmpty(); // a second end changes nothing more
        EXPECT_FALSE(fresh.removalRunning);
        Lines expected = c.sounds;
        // A second end repeats the sounds only while the level is not done. For example, case two
        // expects "nomoremoves" twice and case one expects "LevelComplete" once.
        if (!c.done) expected.insert(expected.end(), c.sounds.begin(), c.sounds.end());
        EXPECT_EQ(sounds.Take(), expected);
        EXPECT_EQ(fresh.levelDone, c.done);
        EXPECT_EQ(layout.done, c.done);
        // The owner gets exactly one call, and only when the level completes.
        EXPECT_EQ(freshOwner.calls.size(), c.done ? 1u : 0u);
    }
}

TEST_F(RoomLayoutTest, TileSelectionShowsTheMatchesWhileTheFreeTilesBonusRuns) {
    // Tile 0 matches both tile 1 and tile 2.
    Layout_t& layout = Place({5, 5, 5, 6});
    room.hintShown = true;
    Click(layout, 0);
    // With the match display timer at zero, selecting shows no markers and clears a hint that was
    // showing.
    EXPECT_TRUE(room.hintEffects.IsEmpty());
    EXPECT_FALSE(room.hintShown);
    Click(layout, 0); // off again
    room.matchShowTime = 30.0f;
    layout.comboCounter = 2;
    // With matchShowTime positive, selecting tile 0 marks its matches and resets the combo
    // counter.
    Click(layout, 0);
    EXPECT_FALSE(room.hintEffects.IsEmpty());
    EXPECT_EQ(layout.comboCounter, 0);
    room.Update(29.0f);
    // After 29 of its 30 seconds, the display is still running.
    EXPECT_GT(room.matchShowTime, 0.0f);
    room.OnBonusEnded(4, nullptr);
    // The bonus end zeroes the display time and removes the markers before the time runs out.
    EXPECT_EQ(room.matchShowTime, 0.0f);
    EXPECT_TRUE(room.hintEffects.IsEmpty());
}

TEST_F(RoomLayoutTest, AHintMarksTheSelectedTilesPartnerFirstThenAWholePair) {
    Layout_t& layout = Place({5, 5, 6, 6});
    Click(layout, 0);
    sounds.Take();
    struct Markers : ObjectsManagerListener {
        void OnObjectAdded(DrawObject*) override { ++added; }
        int added = 0;
    } markers;
    room.hintEffects.listener = &markers;
    // With tile 0 selected, the first hint marks only its partner, adding one marker. The second
    // hint marks a whole pair, adding two more.
    room.ShowHint();
    EXPECT_EQ(markers.added, 1);
    EXPECT_TRUE(room.hintShown);
    room.ShowHint();
    EXPECT_EQ(markers.added, 3);
    room.hintEffects.listener = nullptr;
    EXPECT_EQ(sounds.Take(), (Lines{"hint", "hint"}));
    layout.done = true;
    room.ShowHint(); // a finished layout gives no hint, nor does anything else here
    EXPECT_TRUE(sounds.Take().empty());
}

} // namespace
