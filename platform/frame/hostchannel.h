#pragma once
// The channel to a host program that runs the game inside its own frame: what
// window messages to and from a host window are elsewhere. The host starts the
// game with one end of a Unix stream socket pair; both sides write frames of
// 12 bytes, three little-endian 32-bit words: the host-message number (0 for
// the first, as Message::userNumber counts), the word parameter and the long
// parameter.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/frame/message.h"

namespace platform {

constexpr size_t kHostFrameSize = 12;
// Host-message numbers run from 0 to this, exclusive, as the user range of
// window messages does.
constexpr uint32_t kHostMessageLimit = 0x7C00;

class HostChannel {
public:
    // Takes the descriptor over when it is a connected Unix stream socket whose
    // peer runs as `user`; null otherwise, with one line saying why.
    static std::unique_ptr<HostChannel> Adopt(int descriptor, uint32_t user);
    // Adopt for the user this process runs as.
    static std::unique_ptr<HostChannel> Adopt(int descriptor);
    ~HostChannel();
    HostChannel(const HostChannel&) = delete;
    HostChannel& operator=(const HostChannel&) = delete;

    // Queues a frame of host message 0 and sends what the socket takes now;
    // false when the channel is closed or the host has stopped reading.
    bool Post(uint32_t wordParam, uint32_t longParam);
    // Appends a User message for each frame that arrived and a Close message
    // when the host has gone (its end closed), after which the channel is
    // closed. A frame whose number is out of range is dropped with one line.
    void Receive(std::deque<Message>& messages);
    bool IsOpen() const { return m_descriptor >= 0; }

private:
    explicit HostChannel(int descriptor) : m_descriptor(descriptor) {}
    void Flush();
    void Close(const char* why);
    void TakeFrames(std::deque<Message>& messages);

    int m_descriptor;
    std::string m_incoming, m_outgoing;
};

} // namespace platform
