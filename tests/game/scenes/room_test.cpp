/*
 * Tests TRoom against fixture scene files: reading the scene, its objects, children and pockets,
 * completing action targets, applying offsets, failed loads, rooms without objects, and saving and
 * restoring state in both XML and buffer form. Further tests cover what the room hands its owner
 * on entry, clicks, tool uses, directions and level completion, plus a smoke load of the real main
 * menu asset. RecordingOwner logs each owner call as a text line, so whole call sequences compare
 * as vectors. The global waiting queue of room messages is cleared around each test because rooms
 * post into it.
 */
#include "game/scenes/room.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "game/support/basebuffer.h"
#include "game/objects/object.h"
#include "game/presentation/shadow.h"
#include "game/scenes/clouds.h"
#include "game/scenes/cloudsobject.h"
#include "game/scenes/effector.h"
#include "game/scenes/pocket.h"
#include "game/scenes/roommessage.h"
#include "game/scenes/switcherobject.h"
#include "game/scenes/timerobject.h"
#include "tests/game/scenes/roomtestsupport.h"
#include "tests/support/tempfolder.h"

namespace {

using roomtest::Join;
using roomtest::RecordingOwner;
using Lines = std::vector<std::string>;

// Builds the "::"-prefixed path of a file in the scenes fixture folder.
std::string Fixture(const std::string& name) {
    return "::" QX_SOURCE_DIR "/tests/fixtures/scenes/" + name;
}

// Keeps vector order, so comparing against a list checks object order as well as membership.
std::vector<std::string> Ids(const std::vector<std::unique_ptr<TObject>>& objects) {
    std::vector<std::string> ids;
    for (const auto& object : objects)
        ids.push_back(object->id);
    return ids;
}

// Rows are separated by ";" with none leading, so an empty table gives an empty string.
std::string Entries(const ObjectActionTable& table) {
    std::string text;
    for (const ObjectActionRow& row : table)
        text += (text.empty() ? "" : ";") + Join(row);
    return text;
}

// Searches only the room's top-level objects; children and pocket objects must be reached through
// their parents.
TObject& Find(TRoom& room, const std::string& id) {
    for (const auto& object : room.objects)
        if (object->id == id) return *object;
    throw std::runtime_error("no object " + id);
}

// The waiting room messages, as name and first parameter.
Lines Waiting() {
    Lines lines;
    // Each line is the name, the first parameter and the delay, joined by single spaces. An empty
    // first parameter therefore leaves two spaces, as in "ring  300". Every waiting message is
    // expected to carry at least one parameter.
    for (const RoomMessage& message : RoomMessages().waiting)
        lines.push_back(message.name + " " + message.params[0] + " " +
                        std::to_string(message.delay));
    return lines;
}

class RoomTest : public testing::Test {
protected:
    void SetUp() override { RoomMessages().waiting.clear(); }
    void TearDown() override { RoomMessages().waiting.clear(); }
};

TEST_F(RoomTest, ReadsTheSceneFile) {
    TRoom room;
    room.LoadFromFile(Fixture("room.xml"));
    EXPECT_EQ(room.name, "hall");
    EXPECT_EQ(room.folder, "scenes/hall/");
    EXPECT_EQ(room.closeFlag, "done");
    EXPECT_EQ(room.tool, "lamp");
    EXPECT_EQ(room.music, (Lines{"a", "b"}));
    EXPECT_EQ(room.x, 100);
    EXPECT_EQ(room.y, 50);
    EXPECT_EQ(Entries(room.commonActions.unlock), "..door");
    EXPECT_EQ(Entries(room.commonActions.activate), "..flame");
    EXPECT_EQ(room.tasksShow.size(), 2u);
    // Three direction flags; only the first is set by this file, and directionRooms maps index 2
    // to "garden".
    EXPECT_EQ(room.directions, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(room.directionRooms[2], "garden");
    EXPECT_EQ(room.effectors.size(), 1u);

    // "Hidden" is no type: it and what it holds are lost.
    EXPECT_EQ(Ids(room.objects), (Lines{"back", "lamp", "ghost", "clock"}));
    TObject& lamp = Find(room, "lamp");
    ASSERT_EQ(Ids(lamp.children), Lines{"flame"});
    TObject& flame = *lamp.children[0];
    ASSERT_EQ(Ids(flame.children), Lines{"spark"});
    EXPECT_EQ(Find(room, "ghost").type, "hidden");
    EXPECT_NE(dynamic_cast<TTimerObject*>(&Find(room, "clock")), nullptr);
    // The grandchild still gets the room as its space, even though the room does not listen to it.
    EXPECT_EQ(flame.children[0]->space, &room);
    // The room listens to its objects and their children, not deeper.
    EXPECT_EQ(lamp.listener, &room);
    EXPECT_EQ(flame.listener, &room);
    EXPECT_EQ(flame.children[0]->listener, nullptr);
    // The first object is locked, the others as their files say.
    EXPECT_TRUE(room.objects[0]->locked);
    EXPECT_FALSE(lamp.locked);

    ASSERT_EQ(room.pockets.size(), 2u);
    TPocket& drawer = *room.pockets[0];
    EXPECT_EQ(drawer.name, "drawer");
    EXPECT_EQ(drawer.closeFlag, "shut");
    EXPECT_EQ(drawer.parent, &room);
    // The pocket takes the room's folder rather than one of its own.
    EXPECT_EQ(drawer.folder, "scenes/hall/");
    EXPECT_EQ(drawer.x, 279);
    EXPECT_EQ(drawer.y, 209);
    EXPECT_EQ(Ids(drawer.objects), (Lines{"box", "key"}));
    // The first-object-locked rule holds inside a pocket too.
    EXPECT_TRUE(drawer.objects[0]->locked);
    EXPECT_FALSE(drawer.objects[1]->locked);
    EXPECT_EQ(drawer.objects[1]->listener, &drawer);
    EXPECT_EQ(drawer.objects[1]->space, &drawer);
}

TEST_F(RoomTest, ActionTargetsNamingOnlyAnObjectAreCompleted) {
    TRoom room;
    room.LoadFromFile(Fixture("room.xml"));
    TObject& lamp = Find(room, "lamp");
    EXPECT_EQ(Entries(lamp.Actions(ObjectActionTableId::UnlockAfterClick)),
              "hall.drawer.key,hall..door;hall..door;attic.drawer.key");
    EXPECT_EQ(Entries(lamp.children[0]->Actions(ObjectActionTableId::HideAfterClick)),
              "hall.drawer.box");
    EXPECT_EQ(Entries(room.pockets[0]->objects[0]->Actions(ObjectActionTableId::VisibleAfterClick)),
              "hall.drawer.key");
}

// Loading moves once; every later move places the pocket objects by their
// pocket's position again.
TEST_F(RoomTest, TheCommonOffsetMovesTheObjectsAndEveryMovePlacesThePocketsAgain) {
    TRoom room;
    room.LoadFromFile(Fixture("room.xml"));
    TObject& lamp = Find(room, "lamp");
    // The room is at 100,50, so the lamp's file offset is 10,20 and its child's is 1,2; the key at
    // 289,219 sits 10,10 from its pocket at 279,209.
    EXPECT_EQ(lamp.x, 110);
    EXPECT_EQ(lamp.y, 70);
    EXPECT_EQ(lamp.children[0]->x, 101);
    EXPECT_EQ(lamp.children[0]->y, 52);
    EXPECT_EQ(Find(room, "back").x, 100);
    TObject& key = *room.pockets[0]->objects[1];
    EXPECT_EQ(key.x, 289);
    EXPECT_EQ(key.y, 219);
    room.MoveBy(0, 0);
    EXPECT_EQ(lamp.x, 110);
    EXPECT_EQ(lamp.y, 70);
    // A zero move leaves room objects alone but still shifts pocket objects by kPocketX and
    // kPocketY.
    EXPECT_EQ(key.x, 289 + TRoom::kPocketX);
    EXPECT_EQ(key.y, 219 + TRoom::kPocketY);
    room.MoveBy(-10, 5);
    EXPECT_EQ(lamp.x, 100);
    EXPECT_EQ(lamp.y, 75);
    // After the second call the pocket objects have shifted by two pocket steps, whatever dx and
    // dy were; room objects moved only by -10,5.
    EXPECT_EQ(key.x, 289 + 2 * TRoom::kPocketX);
    EXPECT_EQ(key.y, 219 + 2 * TRoom::kPocketY);
}

TEST_F(RoomTest, AFileThatCannotBeReadChangesNothing) {
    testsupport::TempFolder folder;
    // This document is cut off before it closes, so it cannot be parsed; none.xml does not exist
    // at all.
    folder.Write("broken.xml", "<scene><Common name=\"other\"/><Objects><object id=\"a\"/>");
    for (const std::string& path : {"::" + (folder / "broken.xml"), "::" + (folder / "none.xml")}) {
        SCOPED_TRACE(path);
        TRoom room;
        room.LoadFromFile(Fixture("empty.xml"));
        room.currentListIndex = 3;
        room.LoadFromFile(path);
        // Both failures leave the room from empty.xml untouched: same name, no objects and the
        // list index set by hand.
        EXPECT_EQ(room.name, "sky");
        EXPECT_TRUE(room.objects.empty());
        EXPECT_EQ(room.currentListIndex, 3);
    }
}

TEST_F(RoomTest, ARoomWithoutObjectsRunsOnlyItsEffectLists) {
    TRoom room;
    RecordingOwner owner;
    room.SetOwner(&owner);
    room.LoadFromFile(Fixture("empty.xml"));
    EXPECT_EQ(room.folder, "scenes/sky/");
    EXPECT_TRUE(room.objects.empty());
    EXPECT_EQ(room.GetLayout(), nullptr);
    room.AfterLoad();
    // AfterLoad still measures a room that has no objects, and the measured pocket width is 0.
    EXPECT_TRUE(room.measured);
    EXPECT_EQ(room.pocketWidth, 0);
    room.Update(0.5f);
    room.Draw();
    // One Update gives one owner update, and room time accumulates the step.
    EXPECT_EQ(owner.updates, 1);
    EXPECT_FLOAT_EQ(room.time, 0.5f);
}

TEST_F(RoomTest, StatesRoundTrip) {
    const auto change = [](TRoom& room) {
        room.visits = 3;
        room.currentListIndex = 1;
        Find(room, "lamp").clickCounter = 2;
        Find(room, "ghost").visible = false;
        Find(room, "clock").toolCounter = 4;
        room.pockets[0]->visits = 2;
        room.pockets[0]->objects[1]->locked = true;
    };
    const auto check = [](TRoom& room) {
        EXPECT_EQ(room.visits, 3);
        EXPECT_EQ(room.currentListIndex, 1);
        EXPECT_EQ(Find(room, "lamp").clickCounter, 2);
        EXPECT_FALSE(Find(room, "ghost").visible);
        EXPECT_EQ(Find(room, "clock").toolCounter, 4);
        // "back" is not changed, but as the first object it must come back locked after the
        // restore.
        EXPECT_TRUE(Find(room, "back").locked);
        EXPECT_EQ(room.pockets[0]->visits, 2);
        EXPECT_TRUE(room.pockets[0]->objects[1]->locked);
    };
    TRoom saved;
    saved.LoadFromFile(Fixture("room.xml"));
    change(saved);
    {
        SCOPED_TRACE("xml");
        TiXmlElement element("state");
        // The stale child must be gone after the save, so SaveXmlState replaces what the element
        // held.
        element.InsertEndChild(TiXmlElement("stale"));
        saved.SaveXmlState(&element);
        EXPECT_EQ(element.FirstChildElement("stale"), nullptr);
        TRoom loaded;
        // State is applied to objects that already exist, so the loaded room reads the same scene
        // file first.
        loaded.LoadFromFile(Fixture("room.xml"));
        loaded.LoadXmlState(&element);
        check(loaded);
    }
    {
        SCOPED_TRACE("buffer");
        TBaseBuffer buffer;
        saved.SaveBufferState(buffer);
        TRoom loaded;
        loaded.LoadFromFile(Fixture("room.xml"));
        loaded.LoadBufferState(buffer);
        check(loaded);
        // No bytes left over shows that the load reads exactly what the save wrote.
        EXPECT_EQ(buffer.BytesLeft(), 0u);
    }
}

TEST_F(RoomTest, EnteringHandsTheOwnerItsTaskRowsAndEntryActions) {
    TRoom room;
    RecordingOwner owner;
    room.LoadFromFile(Fixture("room.xml"));
    room.SetOwner(&owner);
    EXPECT_EQ(room.pockets[1]->owner, &owner);
    room.Enter();
    room.Enter();
    room.Enter();
    // tasksShow has two entries, handed over one per Enter in order and then used up, while
    // OnRoomEntered comes on every Enter.
    EXPECT_EQ(owner.calls, (Lines{"OnTasks first", "OnRoomEntered", "OnTasks second",
                                  "OnRoomEntered", "OnRoomEntered"}));
    owner.calls.clear();
    room.RunEntryActions();
    EXPECT_EQ(owner.calls,
              (Lines{"unlock ..door", "lock ..lamp", "visible ..ghost 0", "hide ..back 0",
                     "activate ..flame 0", "OnDirections left,down"}));
    // Of the directions in the log, only left sets a flag; the owner still receives the full list.
    EXPECT_EQ(room.directions, (std::array<bool, 3>{true, false, false}));
    owner.calls.clear();
    room.Leave();
    EXPECT_EQ(owner.calls, Lines{"OnRoomLeft"});
}

TEST_F(RoomTest, ClicksGoToTheFirstTarget) {
    struct Case {
        const char* id;
        Lines owner;
        Lines messages;
    };
    const Case cases[] = {
        {"door", {"GoToRoom garden 1"}, {}},
        {"well", {"GoToXoRoom well"}, {}},
        {"chest", {}, {"runminigame lockpick 700"}},
        {"sign", {}, {"dialog read 1000"}},
        {"hole", {}, {}}, // names no pocket: nothing else
        {"base", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RoomMessages().waiting.clear();
        TRoom room;
        RecordingOwner owner;
        room.LoadFromFile(Fixture("clicks.xml"));
        room.SetOwner(&owner);
        room.OnObjectUsed(&Find(room, c.id));
        EXPECT_EQ(owner.calls, c.owner);
        EXPECT_EQ(Waiting(), c.messages);
        // No click here opens a pocket, including "hole".
        EXPECT_EQ(room.openPocket, nullptr);
    }
}

TEST_F(RoomTest, APocketOpensOnce) {
    TRoom room;
    RecordingOwner owner;
    room.LoadFromFile(Fixture("clicks.xml"));
    room.SetOwner(&owner);
    TObject& crate = Find(room, "crate");
    room.OnObjectUsed(&crate);
    // The pocket shares the room's owner and tells it that it was entered.
    EXPECT_EQ(owner.calls, Lines{"OnRoomEntered"});
    owner.calls.clear();
    ASSERT_EQ(room.openPocket, room.pockets[0].get());
    EXPECT_TRUE(room.pockets[0]->onceOpened);
    EXPECT_EQ(room.pockets[0]->visits, 1);
    ASSERT_NE(room.shadow, nullptr);
    EXPECT_FLOAT_EQ(room.shadow->targetAlpha, 0.4f);
    EXPECT_FLOAT_EQ(room.shadow->fadeTime, 0.2f);
    EXPECT_TRUE(room.shadow->hold);
    TShadow* shadow = room.shadow.get();
    // A second use of the open pocket's object leaves visits and the shadow unchanged and calls
    // the owner nothing.
    room.OnObjectUsed(&crate);
    EXPECT_EQ(room.pockets[0]->visits, 1);
    EXPECT_EQ(room.shadow.get(), shadow);
    EXPECT_TRUE(owner.calls.empty()) << "the room behind the pocket is not considered";
}

TEST_F(RoomTest, AToolUseReleasesTheToolThenGoesToTheAfterToolTarget) {
    struct Case {
        const char* id;
        Lines owner;
    };
    const Case cases[] = {
        {"tap", {"ReleaseTool 3 3"}},
        {"gate", {"ReleaseTool 2 2", "GoToRoom yard 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TRoom room;
        RecordingOwner owner;
        room.LoadFromFile(Fixture("clicks.xml"));
        room.SetOwner(&owner);
        room.OnToolUseDone(&Find(room, c.id), true);
        EXPECT_EQ(owner.calls, c.owner);
        EXPECT_TRUE(RoomMessages().waiting.empty());
    }
}

TEST_F(RoomTest, DirectionsSetOnlyTheFlagsTheyName) {
    TRoom room;
    RecordingOwner owner;
    room.SetOwner(&owner);
    room.ApplyDirections({"left", "down", "Top"});
    EXPECT_EQ(room.directions, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(owner.calls, Lines{"OnDirections left,down,Top"});
}

TEST_F(RoomTest, ObjectRequestsGoToTheOwnerWhenThereIsOne) {
    TRoom room;
    const ObjectActionRow row = {{"a", "b", "c"}};
    room.OnHideAfterToolCf(row, 2, 0, 0); // no owner: nothing
    // With no owner these calls are dropped without failing; ForwardOne is not in the later log
    // for that reason.
    room.ForwardOne(1);
    RecordingOwner owner;
    room.SetOwner(&owner);
    room.OnUnlockAfterTool(row, 0, 0);
    room.OnHideAfterToolCf(row, 2, 0, 0);
    room.OnTasks({"t"}, nullptr);
    room.OnSignal();
    room.ForwardTwo(1, 2);
    room.NotifyOwner(7);
    // Room messages go to the global queue whether or not there is an owner; here the first
    // parameter is empty.
    room.QueueRoomMessage("ring", 300);
    EXPECT_EQ(owner.calls, (Lines{"unlock tool a.b.c", "hide cf tool a.b.c", "OnTasks t",
                                  "OnRoomEntered", "OnForwardTwo 1 2", "OnNotify 7"}));
    EXPECT_EQ(Waiting(), Lines{"ring  300"});
}

TEST_F(RoomTest, ALevelCompletesOncePerRoom) {
    TRoom room;
    RecordingOwner owner;
    room.LoadFromFile(Fixture("room.xml"));
    room.SetOwner(&owner);
    roomtest::SoundLog sounds;
    room.OnLevelComplete(nullptr);
    // The second call does nothing: one sound and one OnLevelComplete, followed by the entry
    // actions without the directions call.
    room.OnLevelComplete(nullptr);
    EXPECT_EQ(sounds.Take(), Lines{"LevelComplete"});
    EXPECT_EQ(owner.calls, (Lines{"OnLevelComplete", "unlock ..door", "lock ..lamp",
                                  "visible ..ghost 0", "hide ..back 0", "activate ..flame 0"}));
}

TEST_F(RoomTest, TheMainMenuSceneLoads) {
    TRoom room;
    room.LoadFromFile("::" QX_SOURCE_DIR "/assets/mainmenu.xml");
    EXPECT_EQ(room.name, "mainmenu");
    EXPECT_EQ(room.folder, "textures/mainmenu/");
    EXPECT_EQ(Ids(room.objects),
              (Lines{"", "", "pagodalight", "boat", "lantern1", "lantern2", "crane", "moonflash"}));
    EXPECT_NE(dynamic_cast<TCloudsObject*>(room.objects[1].get()), nullptr);
    ASSERT_EQ(room.clouds.size(), 4u);
    EXPECT_EQ(room.clouds[0]->layers.backName, "textures/mainmenu/sky") << "the sky, beneath all";
    EXPECT_TRUE(room.objects[0]->locked);
    EXPECT_EQ(room.objects[0]->imageName, "textures/mainmenu/landscape");
    auto* pagoda = dynamic_cast<TSwitcherObject*>(&Find(room, "pagodalight"));
    ASSERT_NE(pagoda, nullptr);
    EXPECT_EQ(pagoda->frameCount, 2);
    EXPECT_EQ(Find(room, "moonflash").GetKind(), 1);
    ASSERT_EQ(room.effectors.size(), 4u);
    for (const char* id : {"boat", "lantern1", "lantern2", "crane"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(Find(room, id).effector, nullptr);
        // Each effector is bound to the object that declared it.
        EXPECT_EQ(Find(room, id).effector->target, &Find(room, id));
    }
    EXPECT_TRUE(room.pockets.empty());
    // The main menu only updates and draws it.
    room.Update(0.016f);
    room.Draw();
}

} // namespace
