/*
 * Tests a channel that takes over one end of a Unix stream socket as the game's link to a host.
 * The tests check which descriptors it refuses, each with one failure line, and the 12-byte
 * little-endian frames it posts. They also check how incoming frames become User messages even
 * when a frame arrives in pieces, what happens when the host closes or stops reading, and that the
 * frame layer routes the channel through its message queue and closes it at shutdown. The
 * fixture's socketpair gives ends[0] to the channel and plays the host on ends[1], while
 * FailureLines collects the logged failures.
 */
#include "platform/frame/hostchannel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framefixture.h"
#include "tests/support/failurelines.h"

using platform::HostChannel;
using platform::Message;
using platform::MessageType;

namespace {

// A socket pair: the game's end is handed over, the test plays the host.
class HostChannelTest : public ::testing::Test {
protected:
    // The ASSERT stops the test if socketpair fails, so no test runs on the -1 placeholders.
    void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
    void TearDown() override {
        // An end at -1 is skipped: the adopted end belongs to the channel, and a test may already
        // have closed the host end itself.
        for (const int end : ends)
            if (end >= 0) close(end);
    }
    // The game's end, which the channel now owns.
    std::unique_ptr<HostChannel> Adopt(uint32_t user = geteuid()) {
        // Ownership moves only on success, so a refused ends[0] stays with the fixture and is
        // closed in TearDown.
        std::unique_ptr<HostChannel> channel = HostChannel::Adopt(ends[0], user);
        if (channel) ends[0] = -1;
        return channel;
    }
    void HostWrites(const std::string& bytes) {
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    std::string HostReads() {
        char buffer[256];
        // MSG_DONTWAIT makes the read return at once when nothing was posted; no bytes and a
        // failed read both come back as an empty string.
        const ssize_t got = recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT);
        return got > 0 ? std::string(buffer, size_t(got)) : std::string();
    }
    // Each value becomes four bytes, lowest first, so 7 gives 07 00 00 00 and a whole frame is 12
    // bytes.
    static std::string Frame(uint32_t number, uint32_t word, uint32_t longParam) {
        std::string bytes;
        for (const uint32_t value : {number, word, longParam})
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(char((value >> shift) & 0xFF));
        return bytes;
    }
    static std::deque<Message> Receive(HostChannel& channel) {
        std::deque<Message> messages;
        channel.Receive(messages);
        return messages;
    }

    // -1 marks an end the fixture no longer has to close.
    int ends[2] = {-1, -1};
    testsupport::FailureLines failures;
};

} // namespace

TEST_F(HostChannelTest, OnlyAConnectedUnixStreamSocketOfTheSameUserIsTaken) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    int datagram[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, datagram), 0);
    const int unconnected = socket(AF_UNIX, SOCK_STREAM, 0);
    const struct {
        const char* name;
        int descriptor;
        uint32_t user;
        const char* why;
    } cases[] = {
        {"pipe", pipeEnds[0], geteuid(), "not a socket"},
        {"closed", 999, geteuid(), "Bad file descriptor"},
        {"datagram", datagram[0], geteuid(), "not a Unix stream socket"},
        {"unconnected", unconnected, geteuid(), "not connected"},
        {"another user", ends[0], geteuid() + 1, "its peer runs as user"},
    };
    // Every refused case must log exactly one line naming its reason; the last case uses a real
    // connected pair with a user one off from the effective one, so only the peer-user check can
    // refuse it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        failures.Clear();
        EXPECT_EQ(HostChannel::Adopt(c.descriptor, c.user), nullptr);
        ASSERT_EQ(failures.Lines().size(), 1u);
        EXPECT_NE(failures.Lines()[0].find(c.why), std::string::npos) << failures.Lines()[0];
    }
    // A refused descriptor is left as it was, and its frames go nowhere.
    EXPECT_NE(fcntl(ends[0], F_GETFD), -1);
    // The test closes the refused descriptors itself, since Adopt returned null and took none of
    // them.
    for (const int end : {pipeEnds[0], pipeEnds[1], datagram[0], datagram[1], unconnected})
        close(end);

    failures.Clear();
    const std::unique_ptr<HostChannel> channel = Adopt();
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(failures.Lines().empty());
}

TEST_F(HostChannelTest, PostedFramesCarryNumberWordAndLongLittleEndian) {
    const std::unique_ptr<HostChannel> channel = Adopt();
    // Posted frames carry number 0 ahead of word and long; 0x80000001 shows the high bit passing
    // through unchanged.
    ASSERT_TRUE(channel->Post(0x64636261, 0x00676665));
    ASSERT_TRUE(channel->Post(7, 0x80000001));
    EXPECT_EQ(HostReads(), Frame(0, 0x64636261, 0x00676665) + Frame(0, 7, 0x80000001));
}

TEST_F(HostChannelTest, FramesBecomeUserMessagesAndBadNumbersAreDroppedWithOneLine) {
    const std::unique_ptr<HostChannel> channel = Adopt();
    const std::string frames = Frame(0, 7, 0) + Frame(0x7C00, 1, 0) + Frame(2, 9, 0);
    // 17 bytes are one whole frame plus 5 bytes of the next, which the channel must keep until the
    // remaining 7 arrive.
    HostWrites(frames.substr(0, 17)); // a frame and a piece of the next
    std::deque<Message> messages = Receive(*channel);
    ASSERT_EQ(messages.size(), 1u);
    HostWrites(frames.substr(17));
    const std::deque<Message> rest = Receive(*channel);
    messages.insert(messages.end(), rest.begin(), rest.end());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, MessageType::User);
    EXPECT_EQ(messages[0].userNumber, 0u);
    EXPECT_EQ(messages[0].userParam, 7);
    EXPECT_EQ(messages[1].userNumber, 2u);
    EXPECT_EQ(messages[1].userParam, 9);
    ASSERT_EQ(failures.Lines().size(), 1u);
    // 0x7C00 is 31744: that frame is dropped with one line, leaving only the frames numbered 0 and
    // 2.
    EXPECT_NE(failures.Lines()[0].find("message number 31744 is ignored"), std::string::npos);
    EXPECT_TRUE(channel->IsOpen());
}

TEST_F(HostChannelTest, TheHostGoingAwayClosesTheWindowOnce) {
    const std::unique_ptr<HostChannel> channel = Adopt();
    HostWrites(Frame(0, 5, 0));
    close(ends[1]);
    ends[1] = -1;
    // The frame written before the close still comes first, and Close comes only once: afterwards
    // Receive yields nothing and Post fails.
    const std::deque<Message> messages = Receive(*channel);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, MessageType::User);
    EXPECT_EQ(messages[1].type, MessageType::Close);
    EXPECT_FALSE(channel->IsOpen());
    EXPECT_FALSE(channel->Post(1, 2));
    EXPECT_TRUE(Receive(*channel).empty());
    ASSERT_EQ(failures.Lines().size(), 1u);
    EXPECT_NE(failures.Lines()[0].find("the host closed it"), std::string::npos);
}

TEST_F(HostChannelTest, AHostThatReadsNothingLosesFramesNotTheGame) {
    const std::unique_ptr<HostChannel> channel = Adopt();
    int posted = 0;
    // The host never reads, so the socket buffer fills up; Post has to start failing instead of
    // blocking, and the cap of a million only bounds the loop.
    while (posted < 1000000 && channel->Post(1, 2))
        ++posted;
    EXPECT_LT(posted, 1000000);
    EXPECT_EQ(failures.Lines().size(), 1u);
    EXPECT_TRUE(channel->IsOpen());
}

using HostFrameLayer = FrameFixture;

// A separate pair is used here because the layer, not the fixture, owns ends[0] after ConnectHost.
TEST_F(HostFrameLayer, TheHostsFramesArriveAsMessagesAndPostedOnesReachIt) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ASSERT_TRUE(layer.ConnectHost(ends[0]));
    const char frame[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(write(ends[1], frame, sizeof frame), 12);
    std::vector<Message> messages;
    // The loop drains up to 100 times until a User message shows up, skipping any other kinds the
    // layer queues.
    for (int tries = 0; tries < 100 && messages.empty(); ++tries)
        for (const Message& message : Drain())
            if (message.type == MessageType::User) messages.push_back(message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].userParam, 1);

    EXPECT_TRUE(layer.PostHostMessage(3, 4));
    char back[12] = {};
    EXPECT_EQ(recv(ends[1], back, sizeof back, MSG_DONTWAIT), 12);
    // Bytes 4 and 8 are the low bytes of the word and the long.
    EXPECT_EQ(back[4], 3);
    EXPECT_EQ(back[8], 4);
    // The layer's shutdown ends the channel: the host sees its end close.
    layer.Shutdown(0);
    EXPECT_FALSE(layer.PostHostMessage(3, 4));
    // recv returning 0 means end of stream: shutdown closed the game's end.
    EXPECT_EQ(recv(ends[1], back, sizeof back, MSG_DONTWAIT), 0);
    close(ends[1]);
}
