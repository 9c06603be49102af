/*
 * Tests the room message queue kept in process-wide globals. A message records its name and delay,
 * takes the timer's time and starts with empty params. PostRoomMessage keeps at most one waiting
 * message per exact name. It hands an undelayed message straight to the registered receiver, or
 * drops it when there is none, and refuses names already listed as shown.
 */
#include "game/scenes/roommessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/timer.h"

namespace {

// Keeps each delivered message's name in arrival order, so a test can compare what was heard with
// a list.
class Recorder : public RoomMessageReceiver {
public:
    void OnRoomMessage(RoomMessage& message) override { heard.push_back(message.name); }
    std::vector<std::string> heard;
};

// The globals are process-wide: each test starts and ends with them empty.
class RoomMessageTest : public testing::Test {
protected:
    void SetUp() override { Empty(); }
    void TearDown() override { Empty(); }
    // Assigning a default-constructed RoomMessageGlobals clears the waiting list, the shown names
    // and the receiver together.
    static void Empty() { RoomMessages() = RoomMessageGlobals(); }

    static std::vector<RoomMessage>& Waiting() { return RoomMessages().waiting; }
};

// Sets the first param so that a test can tell which of two posts with the same name was kept.
RoomMessage WithParam(const char* name, int32_t delay, const char* param) {
    RoomMessage message(name, delay);
    message.params[0] = param;
    return message;
}

} // namespace

TEST_F(RoomMessageTest, ARecordTakesTheTimerAndEmptyParams) {
    platform::FakeTimer timer(5000);
    const RoomMessage message("dialog", 1000);
    EXPECT_EQ(message.name, "dialog");
    EXPECT_EQ(message.delay, 1000);
    for (const std::string& param : message.params)
        EXPECT_TRUE(param.empty());
    const RoomMessage later("dialog", 1000);
    timer.Advance(250);
    // The second record is made after advancing 250, so the difference is exactly 250: the time is
    // stamped when the record is constructed.
    EXPECT_EQ(RoomMessage("dialog", 0).time - later.time, 250u);
}

TEST_F(RoomMessageTest, AtMostOneMessageOfANameWaits) {
    PostRoomMessage(RoomMessage("closepocket", 100));
    PostRoomMessage(RoomMessage("closepocket", 500));
    ASSERT_EQ(Waiting().size(), 1u);
    // The first post wins: the later one with delay 500 is dropped and does not replace the 100.
    EXPECT_EQ(Waiting()[0].delay, 100);

    PostRoomMessage(WithParam("runminigame", 700, "first"));
    PostRoomMessage(WithParam("runminigame", 700, "second"));
    // Names match case-sensitively, so "RunMiniGame" waits beside "runminigame", while the second
    // "runminigame" is dropped.
    PostRoomMessage(WithParam("RunMiniGame", 700, "other case"));
    ASSERT_EQ(Waiting().size(), 3u);
    EXPECT_EQ(Waiting()[1].params[0], "first");
    EXPECT_EQ(Waiting()[2].params[0], "other case");
}

TEST_F(RoomMessageTest, WithoutDelayOnlyTheReceiverHearsIt) {
    PostRoomMessage(RoomMessage("dialog", 0));
    // With delay 0 and no receiver, the message neither waits nor reaches anyone.
    EXPECT_TRUE(Waiting().empty()) << "no receiver: dropped";

    Recorder recorder;
    RoomMessages().receiver = &recorder;
    PostRoomMessage(RoomMessage("dialog", 0));
    PostRoomMessage(RoomMessage("dialog", 0));
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"dialog", "dialog"}));
    EXPECT_TRUE(Waiting().empty());

    PostRoomMessage(RoomMessage("dialog", 1000));
    PostRoomMessage(RoomMessage("dialog", 0));
    // The undelayed post is swallowed because a message of that name is already waiting, so heard
    // stays at two.
    EXPECT_EQ(recorder.heard.size(), 2u) << "one of that name waits";
}

TEST_F(RoomMessageTest, AShownNameIsNeverPosted) {
    EXPECT_FALSE(IsMessageShown(""));
    EXPECT_FALSE(IsMessageShown("closepocket"));
    RoomMessages().shown.push_back("closepocket");
    EXPECT_TRUE(IsMessageShown("closepocket"));
    // Shown names must match exactly: a different case or a trailing space does not count.
    EXPECT_FALSE(IsMessageShown("ClosePocket"));
    EXPECT_FALSE(IsMessageShown("closepocket "));
    EXPECT_FALSE(IsMessageShown(""));

    Recorder recorder;
    RoomMessages().receiver = &recorder;
    PostRoomMessage(RoomMessage("closepocket", 500));
    PostRoomMessage(RoomMessage("closepocket", 0));
    // A shown name is refused whether it is delayed or not.
    EXPECT_TRUE(Waiting().empty());
    EXPECT_TRUE(recorder.heard.empty());
}
