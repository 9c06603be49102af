/*
 * Tests the pockets of a room loaded from a fixture scene with two pockets: where each pocket's
 * back picture lands, how the shadow behind an open pocket fades, when a shown close flag queues a
 * close request, and that objects inside a pocket refuse mouse input. The shared room-message
 * queues outlive any one room, so both are emptied before and after every test.
 */
#include "game/scenes/pocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/presentation/shadow.h"
#include "game/scenes/roommessage.h"

namespace {

class PocketTest : public testing::Test {
protected:
    void SetUp() override {
        RoomMessages().waiting.clear();
        RoomMessages().shown.clear();
        // The adjacent string literals join at compile time into one path under QX_SOURCE_DIR,
        // with the "::" prefix that every LoadFromFile call here uses.
        room.LoadFromFile("::" QX_SOURCE_DIR "/tests/fixtures/scenes/pockets.xml");
        // Asserted because the tests below index pockets 0 and 1 directly.
        ASSERT_EQ(room.pockets.size(), 2u);
    }
    void TearDown() override {
        RoomMessages().waiting.clear();
        RoomMessages().shown.clear();
    }
    // Throws rather than returning null, so a misspelled or missing fixture id fails the test at
    // once; it searches only the room's top-level objects.
    TObject& Find(const std::string& id) {
        for (const auto& object : room.objects)
            if (object->id == id) return *object;
        throw std::runtime_error("no object " + id);
    }

    TRoom room;
};

TEST_F(PocketTest, TheBackPictureSitsAtItsOffset) {
    const struct {
        size_t pocket;
        float x, y;
    } cases[] = {{0, 279 - 22, 209 - 20}, {1, 279 + 5, 209 - 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pocket);
        TPocket& pocket = *room.pockets[c.pocket];
        EXPECT_EQ(pocket.back.name, "textures/gui/pocket/back");
        // The back's x and y are checked only after Draw, because Draw is what places it.
        pocket.Draw();
        EXPECT_EQ(pocket.back.x, c.x);
        EXPECT_EQ(pocket.back.y, c.y);
    }
}

TEST_F(PocketTest, AnOpenPocketsShadowFadesToItsTargetAndStays) {
    room.OnObjectUsed(&Find("chest"));
    ASSERT_NE(room.shadow, nullptr);
    // Two steps of 0.1 add up to the 0.2 fade time, so the shadow reaches its 0.4 target exactly;
    // the long step after shows it holds there.
    room.Update(0.1f);
    room.Update(0.1f);
    EXPECT_FLOAT_EQ(room.shadow->alpha, 0.4f);
    room.Update(1.0f);
    EXPECT_FLOAT_EQ(room.shadow->alpha, 0.4f);
}

TEST_F(PocketTest, AShownCloseFlagAsksToCloseWhileOneRequestWaits) {
    room.OnObjectUsed(&Find("chest"));
    room.Update(0.1f);
    EXPECT_TRUE(RoomMessages().waiting.empty());
    // Three updates after the flag is shown must still leave a single request, so the request is
    // not repeated while it waits.
    RoomMessages().shown.push_back("drawerdone");
    for (int i = 0; i < 3; ++i)
        room.Update(0.1f);
    ASSERT_EQ(RoomMessages().waiting.size(), 1u);
    EXPECT_EQ(RoomMessages().waiting[0].name, "closepocket");
    EXPECT_EQ(RoomMessages().waiting[0].delay, 500);
}

TEST_F(PocketTest, APocketsObjectsTakeNoMouseInput) {
    TPocket& pocket = *room.pockets[0];
    EXPECT_FALSE(pocket.OnMouseDown(289, 219, nullptr));
    EXPECT_FALSE(pocket.OnMouseMove(289, 219, nullptr));
    EXPECT_FALSE(pocket.OnMouseUp(289, 219, nullptr));
    // A clickCounter still at -1 shows that none of the three calls counted a click.
    EXPECT_EQ(pocket.objects[0]->clickCounter, -1);
}

} // namespace
