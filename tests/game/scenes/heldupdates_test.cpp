#include "game/scenes/heldupdates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/scenes/clouds.h"
#include "game/scenes/cloudsobject.h"
#include "game/scenes/room.h"
#include "tests/game/picturefixture.h"
#include "tests/support/tempfolder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rooms read from a scene the test writes; their cloud layers draw "c1".
class HeldUpdatesTest : public testsupport::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        Picture("c1", 40, 10);
    }
    std::unique_ptr<TRoom> Room(const std::string& body) {
        folder.Write("scene.xml", "<scene><Common name=\"s\"/>" + body + "</scene>");
        auto room = std::make_unique<TRoom>();
        room->LoadFromFile("::" + (folder / "scene.xml"));
        room->AfterLoad();
        return room;
    }
    static float Offset(const TRoom& room) { return room.clouds[0]->layers.layers[0].offset; }

    testsupport::TempFolder folder;
};

const char* const kEffector = R"(<effector name="e">
    <key id="x" time="0" value="0"/><key id="x" time="1" value="100"/>
    <key id="y" time="0" value="0"/><key id="y" time="0.5" value="-80"/></effector>)";

} // namespace

TEST_F(HeldUpdatesTest, EachPartOfARoomMovesAsFastAsItsPicture) {
    struct Case {
        std::string body;
        float dt;
        size_t part; // cloud layers first, then objects, then the rest of the room
        float pixels;
    };
    const std::string effector = std::string(R"(<Objects><object effector="e"/></Objects>)");
    const Case cases[] = {
        {R"(<Clouds imgclouds="c1" speed="-3"/>)", 0.5f, 0, 3.0f}, // per update, whatever dt
        {R"(<Clouds imgclouds="none" speed="5"/>)", 0.5f, 0, 0.0f},
        {R"(<Objects><object type="cloud" rect="0,0,9,9" imgclouds="c1" speed="60"/></Objects>)",
         0.5f, 0, 30.0f},
        {R"(<Objects><object type="cloud" visible="0" imgclouds="c1" speed="60"/></Objects>)", 0.5f,
         0, 0.0f},
        // The steeper of x (100 a second) and y (160 a second).
        {effector + kEffector, 0.1f, 0, 16.0f},
        {R"(<Clouds imgclouds="c1" speed="2"/>)" + effector + kEffector, 0.01f, 0, 2.0f},
        {R"(<Clouds imgclouds="c1" speed="2"/>)" + effector + kEffector, 0.01f, 1, 1.6f},
        {R"(<Clouds imgclouds="c1" speed="2"/>)" + effector + kEffector, 0.01f, 2, 0.0f},
        {std::string(R"(<Objects><object effector="f"/></Objects>)") + kEffector, 0.1f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " part " + std::to_string(c.part));
        EXPECT_FLOAT_EQ(Room(c.body)->GetPartPixelsPerUpdate(c.part, c.dt), c.pixels);
    }
    auto room = Room(effector + kEffector);
    room->Update(0.75f);
    EXPECT_FLOAT_EQ(room->GetPartPixelsPerUpdate(0, 0.1f), 10.0f) << "y has ended";
    room->Update(0.5f);
    EXPECT_FLOAT_EQ(room->GetPartPixelsPerUpdate(0, 0.1f), 0.0f) << "both have ended";
}

TEST_F(HeldUpdatesTest, HeldUpdatesRunOnceThePictureWouldMoveAPixel) {
    struct Case {
        float speed; // of the cloud layer, in pixels an update
        int frames;  // until the held updates run
    };
    const Case cases[] = {{0.25f, 4}, {0.3f, 4}, {1.0f, 1}, {2.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        auto room = Room(R"(<Clouds imgclouds="c1" speed=")" + std::to_string(c.speed) + "\"/>");
        HeldUpdates held;
        for (int frame = 1; frame < c.frames; ++frame) {
            EXPECT_FALSE(held.Update(*room, kFrame));
            EXPECT_EQ(held.GetHeldCount(0), size_t(frame));
        }
        EXPECT_EQ(Offset(*room), 0.0f) << "the picture stands";
        EXPECT_TRUE(held.Update(*room, kFrame));
        EXPECT_EQ(held.GetHeldCount(0), 0u);
        EXPECT_FLOAT_EQ(Offset(*room), c.speed * float(c.frames)) << "one step per update";
    }
}

// A picture that only moves is the same picture until it has moved a pixel,
// however long that takes (up to a second); a part that also turns or fades
// runs at least every tenth of a second.
TEST_F(HeldUpdatesTest, APartThatOnlyMovesIsHeldUntilItMovedAPixel) {
    struct Case {
        std::string body;
        float dt;
        int updates; // until the held ones run
    };
    const std::string slowKeys = R"(<effector name="e"><key id="x" time="0" value="0"/>
        <key id="x" time="10" value="48"/></effector>)";
    const Case cases[] = {
        {R"(<Clouds imgclouds="c1" speed="0.08"/>)", 0.03f, 13},
        {R"(<Objects><object type="cloud" rect="0,0,9,9" imgclouds="c1" speed="4.8"/></Objects>)",
         0.03f, 7},
        {R"(<Clouds imgclouds="c1" speed="0.01"/>)", 0.25f, 4},
        {R"(<Objects><object effector="e"/></Objects>)" + slowKeys, 0.03f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto room = Room(c.body);
        HeldUpdates held;
        for (int update = 1; update < c.updates; ++update) {
            held.Update(*room, c.dt);
            ASSERT_EQ(held.GetHeldCount(0), size_t(update));
        }
        held.Update(*room, c.dt);
        EXPECT_EQ(held.GetHeldCount(0), 0u);
    }
}

// A fast part moves on while a slow one still holds its picture: each is
// drawn again only when it moved.
TEST_F(HeldUpdatesTest, PartsRunApart) {
    auto room = Room(R"(<Clouds imgclouds="c1" speed="0.5"/><Clouds imgclouds="c1" speed="0.2"/>)");
    HeldUpdates held;
    held.Update(*room, kFrame);
    EXPECT_TRUE(held.Update(*room, kFrame));
    EXPECT_FLOAT_EQ(room->clouds[0]->layers.layers[0].offset, 1.0f);
    EXPECT_EQ(room->clouds[1]->layers.layers[0].offset, 0.0f);
    EXPECT_EQ(held.GetHeldCount(1), 2u);
    for (int frame = 2; frame < 5; ++frame)
        held.Update(*room, kFrame);
    EXPECT_FLOAT_EQ(room->clouds[1]->layers.layers[0].offset, 1.0f);
}

// The screen where a moving part lies mostly over another is drawn again
// when either moves: a slow layer half a pixel on moves with the fast one
// there, and not with one beside it.
TEST_F(HeldUpdatesTest, AMovingPartHalfAPixelOnRunsWithAMovingPartOverMostOfIt) {
    struct Case {
        std::string fastRect;
        int slowRuns; // the slow layer's runs in 20 updates
    };
    const Case cases[] = {
        {"0,0,100,40", 5},  // over all of the slow one: with each of its runs
        {"0,20,100,40", 5}, // over half
        {"0,25,100,40", 2}, // over less: on its own, every pixel
        {"0,40,100,40", 2}, // beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fastRect);
        auto room = Room(
            R"(<Clouds rect=")" + c.fastRect +
            R"(" imgclouds="c1" speed="0.25"/><Clouds rect="0,0,100,40" imgclouds="c1" speed="0.15"/>)");
        HeldUpdates held;
        int slowRuns = 0;
        for (int update = 0; update < 20; ++update) {
            held.Update(*room, kFrame);
            slowRuns += held.GetHeldCount(1) == 0 ? 1 : 0;
        }
        EXPECT_EQ(slowRuns, c.slowRuns);
        EXPECT_FLOAT_EQ(
            room->clouds[1]->layers.layers[0].offset + 0.15f * float(held.GetHeldCount(1)), 3.0f)
            << "every update runs once";
    }
}

TEST_F(HeldUpdatesTest, AStillRoomRunsItsHeldUpdatesAfterATenthOfASecond) {
    auto room = Room(R"(<Clouds imgclouds="c1" speed="0"/>)");
    HeldUpdates held;
    const float dt = 0.03f;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(held.Update(*room, dt));
    EXPECT_TRUE(held.Update(*room, dt));
    EXPECT_FLOAT_EQ(room->time, 4 * dt);
}

// Each held update runs with its own time, so that a track's keys, whose
// segments drop what a frame has left over, end where every frame's update
// takes them: whenever a part has run its held updates, it stands where
// updating it every frame takes it. Each part runs at least once a second.
TEST_F(HeldUpdatesTest, HeldRunsEndWhereUpdatesOnEveryFrameDo) {
    const std::string scene = std::string(R"(<Clouds imgclouds="c1" speed="0.1"/>
        <Objects><object id="o" effector="e"/>
        <object id="m" type="cloud" rect="0,0,90,9" imgclouds="c1" speed="7"/></Objects>
        <effector name="e"><key id="x" time="0" value="0"/><key id="x" time="0.4" value="4"/>
        <key id="x" time="1.1" value="-3"/><key id="x" time="3" value="8"/>
        <key id="o" time="0" value="0"/><key id="o" time="2" value="1"/></effector>)");
    auto everyFrame = Room(scene), held = Room(scene);
    HeldUpdates updates;
    const float steps[] = {0.016f, 0.021f, 0.009f, 0.033f, 0.017f};
    std::vector<int> runs(held->GetUpdatePartCount()); // by part
    int frames = 0;
    for (float time = 0.0f; time < 4.0f; ++frames) {
        const float dt = steps[frames % 5];
        time += dt;
        everyFrame->Update(dt);
        if (!updates.Update(*held, dt)) continue;
        for (size_t part = 0; part < runs.size(); ++part)
            runs[part] += updates.GetHeldCount(part) == 0 ? 1 : 0;
        SCOPED_TRACE(time);
        if (updates.GetHeldCount(0) == 0) {
            EXPECT_EQ(Offset(*held), Offset(*everyFrame));
        }
        if (updates.GetHeldCount(1) == 0) {
            EXPECT_EQ(held->objects[0]->x, everyFrame->objects[0]->x);
            EXPECT_EQ(held->objects[0]->alpha, everyFrame->objects[0]->alpha);
        }
        if (updates.GetHeldCount(3) == 0) {
            EXPECT_EQ(held->time, everyFrame->time);
        }
        if (updates.GetHeldCount(2) != 0) continue;
        auto* mist = dynamic_cast<TCloudsObject*>(held->objects[1].get());
        auto* mistEveryFrame = dynamic_cast<TCloudsObject*>(everyFrame->objects[1].get());
        ASSERT_NE(mist, nullptr);
        EXPECT_EQ(mist->layers.layers[0].offset, mistEveryFrame->layers.layers[0].offset);
    }
    constexpr int kRunsInFourSeconds = 3;
    for (size_t part = 0; part < runs.size(); ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        EXPECT_GE(runs[part], kRunsInFourSeconds);
    }
}
