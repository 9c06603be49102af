/*
 * Tests mouse presses, moves, pocket input and hints of a room loaded from the input fixture.
 * SetUp overrides every object's bounds from kBoxes and zeroes its alpha threshold, then registers
 * "default" and "hand" cursors in the TGameCursors singleton, which TearDown frees. The cursor
 * position is set before each call because the click target and the object under the cursor are
 * read from it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/presentation/effecthint.h"
#include "game/scenes/pocket.h"
#include "game/scenes/room.h"
#include "game/scenes/roommessage.h"
#include "game/ui/gamecursor.h"
#include "game/ui/gamecursors.h"
#include "tests/game/scenes/roomtestsupport.h"

namespace {

using Lines = std::vector<std::string>;

// A rectangle in room coordinates: left, top, width and height.
struct Box {
    int32_t left, top, width, height;
};

// Objects of the input scene hit-tested by these bounds alone.
const std::map<std::string, Box> kBoxes = {
    {"floor", {0, 0, 400, 400}},  {"low", {10, 10, 50, 50}},    {"under", {100, 100, 50, 50}},
    {"high", {30, 30, 50, 50}},   {"used", {100, 100, 50, 50}}, {"shut", {200, 200, 50, 50}},
    {"lamp", {300, 300, 20, 40}}, {"exit", {350, 350, 10, 10}}, {"opener", {0, 300, 10, 10}},
};

class RoomInputTest : public testing::Test {
protected:
    void SetUp() override {
        RoomMessages().waiting.clear();
        room.LoadFromFile("::" QX_SOURCE_DIR "/tests/fixtures/scenes/input.xml");
        // Every object must have a box: at() below throws for an id missing from kBoxes.
        ASSERT_EQ(room.objects.size(), kBoxes.size());
        for (const auto& object : room.objects) {
            const Box& box = kBoxes.at(object->id);
            object->boundLeft = box.left;
            object->boundTop = box.top;
            object->boundWidth = box.width;
            object->boundHeight = box.height;
            object->alphaThreshold = 0;
        }
        Find("used").clickCounter = 0; // its one click is used up
        TGameCursors* cursors = TGameCursors::Instance();
        for (const char* name : {"default", "hand"}) {
            auto cursor = std::make_unique<TGameCursor>();
            cursor->name = name;
            // Cursors are marked system ones unless the cursor set is custom.
            cursor->system = !cursors->IsCustom();
            cursors->Add(std::move(cursor));
        }
    }
    void TearDown() override {
        TGameCursors::FreeInstance();
        RoomMessages().waiting.clear();
    }
    TObject& Find(const std::string& id) {
        for (const auto& object : room.objects)
            if (object->id == id) return *object;
        throw std::runtime_error("no object " + id);
    }
    // Maps null to "none" so the expected values in the cases stay plain strings.
    static std::string Id(const TObject* object) { return object ? object->id : "none"; }
    std::string CursorName() const {
        const TGameCursor* cursor = TGameCursors::Instance()->GetCurrent();
        return cursor ? cursor->name : "none";
    }
    Lines Waiting() const {
        Lines lines;
        for (const RoomMessage& message : RoomMessages().waiting)
            lines.push_back(message.name + " " + std::to_string(message.delay));
        return lines;
    }

    TRoom room;
};

TEST_F(RoomInputTest, PressesGoToTheTopmostObjectThatTakesThem) {
    struct Case {
        int32_t x, y;
        bool taken;
        const char* clicked;
        const char* target; // the click target with the cursor there
        const char* hint;
    };
    const Case cases[] = {
        {40, 40, true, "high", "high", "high"}, // over low and high: the later one
        {15, 15, true, "low", "low", "low"},    // only low
        {120, 120, true, "under", "used", ""},  // used up: the one beneath takes it
        {5, 5, false, "none", "none", ""},      // the first object is never the target
        {210, 210, false, "none", "shut", ""},  // locked: no press, but the target
        {390, 10, false, "none", "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Recorded so the "high" case can show the press did not also count a click on "low"
        // beneath it.
        const int32_t lowClicks = Find("low").clickCounter;
        TGameCursors::Instance()->SetMousePos(c.x, c.y);
        EXPECT_EQ(room.OnMouseDown(c.x, c.y, nullptr), c.taken);
        EXPECT_EQ(Id(room.clickedObject), c.clicked);
        EXPECT_EQ(Id(room.GetClickTarget()), c.target);
        EXPECT_EQ(room.hintText, c.hint);
        if (std::string(c.clicked) == "high") {
            EXPECT_EQ(Find("low").clickCounter, lowClicks);
        }
    }
    TGameCursors::Instance()->SetMousePos(5, 5);
    // At 5,5 only the first object lies beneath, and it is never a target.
    EXPECT_EQ(room.GetObjectUnderCursor(), nullptr);
}

TEST_F(RoomInputTest, MovesMarkTheFirstObjectHitAndSetTheCursor) {
    const struct {
        int32_t x, y;
        const char* hovered;
        const char* cursor;
    } cases[] = {
        {40, 40, "high", "hand"},
        {15, 15, "low", "default"},
        {210, 210, "none", "default"}, // locked, though it names a cursor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hovered);
        TGameCursors::Instance()->SetMousePos(c.x, c.y);
        room.OnMouseMove(c.x, c.y, nullptr);
        EXPECT_EQ(Id(room.GetHoveredObject()), c.hovered);
        EXPECT_EQ(CursorName(), c.cursor);
    }
}

TEST_F(RoomInputTest, WithAPocketOpenTheRoomBehindTakesNoPress) {
    room.AfterLoad();
    TPocket& pocket = *room.pockets[0];
    // Gives the pocket a 100 by 100 size so presses can fall inside or outside it.
    pocket.pocketWidth = pocket.pocketHeight = 100;
    room.OnObjectUsed(&Find("opener"));
    ASSERT_EQ(room.openPocket, &pocket);
    EXPECT_FALSE(room.OnMouseDown(40, 40, nullptr));
    // The press outside the pocket queues a close with a 100 delay and never reaches "high".
    EXPECT_EQ(Find("high").clickCounter, -1);
    EXPECT_EQ(Waiting(), Lines{"closepocket 100"});
    RoomMessages().waiting.clear();
    EXPECT_FALSE(room.OnMouseDown(300, 250, nullptr)); // inside: the pocket decides
    EXPECT_TRUE(RoomMessages().waiting.empty());
    room.OnMouseUp(300, 250, nullptr);
    // A press inside queues nothing; the release inside queues the close, with a 500 delay.
    EXPECT_EQ(Waiting(), Lines{"closepocket 500"});
}

// Records the target id of each added effect, or "other" for a non-hint or a hint without a
// target; centres are kept only for hints.
struct AddedHints : ObjectsManagerListener {
    void OnObjectAdded(DrawObject* object) override {
        auto* hint = dynamic_cast<EffectHint*>(object);
        targets.push_back(hint && hint->target ? hint->target->id : "other");
        if (hint) centres.push_back({hint->cx, hint->cy});
    }
    Lines targets;
    std::vector<std::pair<int32_t, int32_t>> centres;
};

TEST_F(RoomInputTest, WithoutListOrLayoutAHintGoesToABlinkingObject) {
    roomtest::SoundLog sounds;
    AddedHints added;
    room.hintEffects.listener = &added;
    // A cursor makes an object blink unless it says otherwise.
    Find("high").blink = 0.0f;
    // "shut" is locked and "exit" leads to a room: "lamp" is the one candidate.
    room.ShowHint();
    // The listener logged the hint when it was added, so clearing the effects does not affect what
    // is checked.
    room.ClearEffects();
    EXPECT_EQ(added.targets, Lines{"lamp"});
    // The centre is the middle of lamp's box: 300 + 20 / 2 and 300 + 40 / 2.
    EXPECT_EQ(added.centres, (std::vector<std::pair<int32_t, int32_t>>{{310, 320}}));
    EXPECT_EQ(sounds.Take(), Lines{"hint"});
    Find("lamp").blink = 0.0f;
    room.ShowHint();
    // With lamp's blink also zeroed there is no candidate: no effect and no sound.
    EXPECT_TRUE(room.hintEffects.IsEmpty());
    EXPECT_TRUE(sounds.Take().empty());
    // Reset because the listener is a local that goes out of scope before the room does.
    room.hintEffects.listener = nullptr;
}

TEST(RoomHintTest, AFindListOffersOnlyItsUncollectedObjects) {
    roomtest::SoundLog sounds;
    TRoom room;
    room.LoadFromFile("::" QX_SOURCE_DIR "/tests/fixtures/scenes/lists.xml");
    ASSERT_NE(room.currentList, nullptr);
    AddedHints added;
    room.hintEffects.listener = &added;
    room.ShowHint();
    EXPECT_EQ(added.targets, Lines{"apple"});
    EXPECT_EQ(sounds.Take(), Lines{"hint"});
    for (const auto& object : room.objects)
        if (object->id == "apple") object->ExhaustClicks();
    room.ShowHint();
    // Once the only uncollected item is exhausted, ShowHint adds no effect and plays no sound.
    EXPECT_EQ(added.targets, Lines{"apple"}) << "all collected: nothing more";
    EXPECT_TRUE(sounds.Take().empty());
    room.hintEffects.listener = nullptr;
}

} // namespace
