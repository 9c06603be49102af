// A room's find lists and cloud layers, read from a scene file.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/scenes/clouds.h"
#include "game/scenes/cloudsobject.h"
#include "game/scenes/itemslist.h"
#include "game/scenes/room.h"
#include "game/scenes/roommessage.h"
#include "tests/game/picturefixture.h"
#include "tests/game/scenes/roomtestsupport.h"

namespace {

using Lines = std::vector<std::string>;

// PictureFixture's own SetUp and TearDown are called around this fixture's steps.
class RoomListsTest : public testsupport::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        RoomMessages().waiting.clear();
        room.LoadFromFile("::" QX_SOURCE_DIR "/tests/fixtures/scenes/lists.xml");
        // The tests address objects by index, so all four must be loaded.
        ASSERT_EQ(room.objects.size(), 4u);
    }
    void TearDown() override {
        RoomMessages().waiting.clear();
        PictureFixture::TearDown();
    }
    TObject& Object(size_t index) { return *room.objects[index]; }
    static Lines Waiting() {
        Lines names;
        for (const RoomMessage& message : RoomMessages().waiting)
            names.push_back(message.name);
        return names;
    }

    TRoom room;
};

} // namespace

TEST_F(RoomListsTest, ListsAreBoundAndTheFirstIsCurrent) {
    ASSERT_EQ(room.lists.size(), 2u);
    EXPECT_TRUE(room.hasLists);
    EXPECT_EQ(room.currentList, room.lists[0].get());
    EXPECT_EQ(room.lists[0]->listener, &room);
    EXPECT_TRUE(room.lists[0]->Contains(&Object(1)));
    EXPECT_TRUE(room.lists[1]->Contains(&Object(2)));
    EXPECT_EQ(Object(1).maxClicks, 1) << "listed, with a limit of its own";
    // A listed object without a limit of its own gets kNoLimit.
    EXPECT_EQ(Object(2).maxClicks, TObject::kNoLimit) << "listed, without one";
    EXPECT_EQ(Object(1).listener, &room);
}

TEST_F(RoomListsTest, CloudsAreReadAndACloudObjectIsMade) {
    ASSERT_EQ(room.clouds.size(), 2u);
    EXPECT_EQ(room.clouds[1]->layers.y, 50);
    auto* mist = dynamic_cast<TCloudsObject*>(&Object(3));
    ASSERT_NE(mist, nullptr);
    EXPECT_EQ(mist->layers.width, 100);

    auto sky = Picture("sky", 64, 32);
    Picture("mist", 64, 16);
    room.AfterLoad();
    room.Update(0.5f);
    // The room's cloud layer moves 2 pixels per Update whatever the step, while the cloud object's
    // layer moves 10 pixels per second, giving 5 after 0.5.
    EXPECT_EQ(room.clouds[0]->layers.layers[0].offset, 2.0f) << "pixels per update";
    EXPECT_EQ(mist->layers.layers[0].offset, 5.0f) << "pixels per second";
    room.Draw();
    // The sky picture records two draw calls in one Draw.
    EXPECT_EQ(sky->draws.size(), 2u);
    room.ReleaseImages();
    // ReleaseImages leaves the cloud layers without textures.
    EXPECT_EQ(room.clouds[0]->layers.layers[0].image.GetTexture(), nullptr);
}

TEST_F(RoomListsTest, EntryActionsWaitForTheCurrentList) {
    roomtest::RecordingOwner owner;
    room.SetOwner(&owner);
    room.RunEntryActions();
    // Nothing runs while the current list is incomplete.
    EXPECT_TRUE(owner.calls.empty());
    TObject& apple = Object(1);
    // Gives apple a 10 by 10 box with zero alpha threshold, so a press at 0,0 hits it.
    apple.boundWidth = apple.boundHeight = 10;
    apple.alphaThreshold = 0;
    EXPECT_TRUE(apple.OnMouseDown(0, 0, nullptr)) << "the xo executer collects it";
    EXPECT_FALSE(Object(1).visible);
    owner.calls.clear();
    room.RunEntryActions();
    // Once apple is collected, the entry actions of both lists run, each followed by its
    // directions.
    EXPECT_EQ(owner.calls, (Lines{"unlock ..gate", "OnDirections north", "unlock ..shed",
                                  "OnDirections south"}));
    EXPECT_EQ(Waiting(), Lines{"findtool"});
}

TEST_F(RoomListsTest, UpdatesCheckTheCurrentList) {
    room.Update(0.1f);
    EXPECT_TRUE(Waiting().empty());
    Object(1).ExhaustClicks();
    room.Update(0.1f);
    room.Update(0.1f);
    // The message is queued once even though two updates followed the list's completion.
    EXPECT_EQ(Waiting(), Lines{"findtool"}) << "once";
    EXPECT_EQ(room.lists[0]->items[0]->found, 1);
}

TEST_F(RoomListsTest, TheCurrentListIsSavedAndRestored) {
    room.SelectList(1);
    TiXmlElement element("state");
    room.SaveXmlState(&element);
    TRoom loaded;
    loaded.LoadFromFile("::" QX_SOURCE_DIR "/tests/fixtures/scenes/lists.xml");
    // A fresh load starts at the first list, so the restore is what moves it to the second.
    EXPECT_EQ(loaded.currentList, loaded.lists[0].get());
    loaded.LoadXmlState(&element);
    EXPECT_EQ(loaded.currentList, loaded.lists[1].get());
}
