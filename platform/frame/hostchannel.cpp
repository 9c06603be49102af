/*
 * Wraps a Unix stream socket handed over by a host process, after checking that it is one and that
 * its peer runs as the same user. Post appends three little-endian 32-bit words to an outgoing
 * buffer and sends what the socket takes without blocking; the rest waits for the next Flush.
 * Receive first flushes, then reads every byte waiting, cuts whole frames into User messages and
 * keeps any partial frame for later. When the host closes the socket or an error ends it, the
 * channel closes and a Close message follows the last frames.
 */
#include "platform/frame/hostchannel.h"

#include "platform/os/errortext.h"
#include "platform/os/failurereport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What may wait for a host that does not read: about 5,000 frames.
constexpr size_t kMaxOutgoing = 64 * 1024;

// Least significant byte first: 0x01020304 is written as 04 03 02 01.
void PutWord(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Needs four bytes from `at` onward; TakeFrames calls it only on whole frames.
uint32_t GetWord(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

int SocketOption(int descriptor, int option) {
    int value = -1;
    socklen_t size = sizeof value;
    // -1 on failure matches no domain or type, so a failed query counts as a refusal.
    return getsockopt(descriptor, SOL_SOCKET, option, &value, &size) == 0 ? value : -1;
}

// Empty when the descriptor is a Unix stream socket connected to a process of
// `user`; else why it is not.
std::string Refusal(int descriptor, uint32_t user) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return ErrorText(errno);
    if (!S_ISSOCK(status.st_mode)) return "not a socket";
    if (SocketOption(descriptor, SO_DOMAIN) != AF_UNIX ||
        SocketOption(descriptor, SO_TYPE) != SOCK_STREAM)
        return "not a Unix stream socket";
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return ErrorText(errno);
    // A peer process id of 0 is taken to mean that nothing is connected.
    if (peer.pid == 0) return "not connected";
    if (peer.uid != user)
        return "its peer runs as user " + std::to_string(peer.uid) + ", not " +
               std::to_string(user);
    return "";
}

} // namespace

std::unique_ptr<HostChannel> HostChannel::Adopt(int descriptor, uint32_t user) {
    const std::string refusal = Refusal(descriptor, user);
    if (!refusal.empty()) {
        ReportFailure("Host channel %d refused: %s", descriptor, refusal.c_str());
        return nullptr;
    }
    // Programs the game starts (link openers) must not inherit it.
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    return std::unique_ptr<HostChannel>(new HostChannel(descriptor));
}

std::unique_ptr<HostChannel> HostChannel::Adopt(int descriptor) {
    // The effective user is the one the peer must run as.
    return Adopt(descriptor, static_cast<uint32_t>(geteuid()));
}

HostChannel::~HostChannel() {
    // Close sets the descriptor to -1, so a closed channel is not closed twice.
    if (m_descriptor >= 0) close(m_descriptor);
}

bool HostChannel::Post(uint32_t wordParam, uint32_t longParam) {
    if (!IsOpen()) return false;
    // The check comes before any bytes are appended, so the buffer never grows past kMaxOutgoing
    // and a frame is never half written.
    if (m_outgoing.size() + kHostFrameSize > kMaxOutgoing) {
        ReportFailure("Host channel %d: the host reads nothing; a frame is dropped", m_descriptor);
        return false;
    }
    // The first word is the host message number, here always 0.
    PutWord(m_outgoing, 0);
    PutWord(m_outgoing, wordParam);
    PutWord(m_outgoing, longParam);
    Flush();
    return true;
}

// Non-blocking on our side only: the flags of the shared descriptor stay as the host set them.
void HostChannel::Flush() {
    while (IsOpen() && !m_outgoing.empty()) {
        const ssize_t sent =
            send(m_descriptor, m_outgoing.data(), m_outgoing.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            // A partial send removes only the bytes sent; the rest stays in order at the front.
            m_outgoing.erase(0, static_cast<size_t>(sent));
        } else if (const int error = errno; error != EINTR) {
            // A full socket keeps the bytes for a later Flush; any other error closes the channel.
            if (error != EAGAIN && error != EWOULDBLOCK) Close(ErrorText(error).c_str());
            return;
        }
    }
}

void HostChannel::Receive(std::deque<Message>& messages) {
    // Flushing here lets frames left over from Post go out on each pump.
    Flush();
    char buffer[4096];
    while (IsOpen()) {
        const ssize_t got = recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            m_incoming.append(buffer, static_cast<size_t>(got));
            // Reading continues until the socket would block, so one call drains all that waits.
            continue;
        }
        // 0 bytes means the host shut its end in order, which closes the channel like an error.
        const int error = got < 0 ? errno : 0;
        if (error == EINTR) continue;
        if (error == EAGAIN || error == EWOULDBLOCK) break;
        // Frames that arrived before the close are still delivered, ahead of the Close message.
        TakeFrames(messages);
        // The host's window is gone: the game's window closes with it.
        Close(error == 0 ? "the host closed it" : ErrorText(error).c_str());
        Message close;
        close.type = MessageType::Close;
        messages.push_back(close);
        return;
    }
    TakeFrames(messages);
}

void HostChannel::TakeFrames(std::deque<Message>& messages) {
    size_t at = 0;
    // Fewer bytes left than a frame leaves the loop; they stay until more arrive.
    for (; m_incoming.size() - at >= kHostFrameSize; at += kHostFrameSize) {
        const uint32_t number = GetWord(m_incoming, at);
        if (number >= kHostMessageLimit) {
            ReportFailure("Host channel %d: a frame with message number %u is ignored",
                          m_descriptor, number);
            // An ignored frame is still used up, so the frames after it stay aligned.
            continue;
        }
        Message message;
        message.type = MessageType::User;
        message.userNumber = number;
        message.userParam = GetWord(m_incoming, at + 4);
        messages.push_back(message);
    }
    // One erase after the loop removes all the frames used.
    m_incoming.erase(0, at);
}

void HostChannel::Close(const char* why) {
    ReportFailure("Host channel %d closed: %s", m_descriptor, why);
    close(m_descriptor);
    m_descriptor = -1;
    m_incoming.clear();
    m_outgoing.clear();
}

} // namespace platform
