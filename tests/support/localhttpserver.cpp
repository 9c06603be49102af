/*
 * A one-thread HTTP server on a loopback port. Serve accepts one connection at a time, reads a
 * request through a Channel (a plain socket unless a maker wraps it), records it, and sends the
 * current CannedAnswer. An eventfd wakes every poll so the destructor can stop the thread. The
 * mutex guards the answer and the recorded requests.
 */
#include "tests/support/localhttpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Bound on a request's bytes until its head is parsed; after that the head plus Content-Length
// decides.
constexpr size_t kMaxRequestBytes = 1 << 20;

class PlainChannel : public Channel {
public:
    explicit PlainChannel(int socket) : m_socket(socket) {}
    long Read(char* buffer, size_t size) override { return ::recv(m_socket, buffer, size, 0); }
    bool Write(const char* data, size_t size) override {
        while (size > 0) {
            // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE; a partial send
            // loops until all of it is out.
            const ssize_t sent = ::send(m_socket, data, size, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data += sent, size -= static_cast<size_t>(sent);
        }
        return true;
    }

private:
    int m_socket;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    // The trailing \r that getline leaves on each CRLF line is trimmed as well.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Request line and headers of the text before the blank line.
void ParseHead(const std::string& head, SeenRequest& request) {
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    std::istringstream first(line);
    first >> request.method >> request.target;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Names are lowercased so Header() ignores case; a repeated header keeps its last value,
        // and lines without a colon are skipped.
        request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    }
}

const char* Reason(int status) {
    return status >= 200 && status < 300 ? "OK" : "Error";
}

} // namespace

std::string SeenRequest::Header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

LocalHttpServer::LocalHttpServer(ChannelMaker maker) : m_maker(std::move(maker)) {
    // Requests to this server must not go to a proxy named by the environment.
    ::setenv("no_proxy", "127.0.0.1", 1);
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed port lets the kernel pick a free one, which getsockname reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Sets the flag, then writes the eventfd so any blocked poll returns; the join must come
    // before the descriptors close.
    m_stopping = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake);
}

std::string LocalHttpServer::Url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
}

void LocalHttpServer::SetAnswer(const CannedAnswer& answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = answer;
}

std::vector<SeenRequest> LocalHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LocalHttpServer::Serve() {
    while (WaitReadable(m_listener)) {
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        HandleConnection(socket);
        ::close(socket);
    }
}

void LocalHttpServer::HandleConnection(int socket) {
    std::unique_ptr<Channel> channel =
        m_maker ? m_maker(socket) : std::make_unique<PlainChannel>(socket);
    if (!channel) return;
    SeenRequest request;
    if (!ReadRequest(*channel, socket, request)) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    SendAnswer(*channel, socket);
}

bool LocalHttpServer::WaitReadable(int socket) const {
    pollfd watched[2] = {{socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
    while (!m_stopping) {
        // A failed poll, as on EINTR, is retried; the wake descriptor wins when both are ready.
        if (::poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents) return false;
        if (watched[0].revents) return true;
    }
    return false;
}

bool LocalHttpServer::ReadRequest(Channel& channel, int socket, SeenRequest& request) const {
    std::string received;
    size_t headEnd = std::string::npos;
    size_t wanted = kMaxRequestBytes;
    char buffer[4096];
    while (received.size() < wanted) {
        // When the channel reports buffered data it is read without polling, since the socket may
        // show nothing for bytes already taken in.
        if (!channel.HasBuffered() && !WaitReadable(socket)) return false;
        const long count = channel.Read(buffer, sizeof buffer);
        if (count <= 0) return false;
        received.append(buffer, static_cast<size_t>(count));
        // The head is parsed once, at the first blank line, and wanted becomes head, separator and
        // body: a 100-byte head with Content-Length 5 needs 109 bytes. A missing length counts as
        // 0.
        if (headEnd == std::string::npos &&
            (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
            ParseHead(received.substr(0, headEnd), request);
            wanted =
                headEnd + 4 + std::strtoul(request.Header("content-length").c_str(), nullptr, 10);
        }
    }
    request.body = received.substr(headEnd + 4, wanted - headEnd - 4);
    return true;
}

void LocalHttpServer::SendAnswer(Channel& channel, int socket) const {
    // Copied under the lock, so SetAnswer may change the answer while this one is sent.
    CannedAnswer answer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        answer = m_answer;
    }
    if (answer.kind == CannedAnswer::Kind::Silent) {
        // Until the client gives up or the server stops.
        char byte;
        // Discards bytes until the client closes, a read fails or the wake eventfd fires.
        while (WaitReadable(socket) && channel.Read(&byte, 1) > 0) {
        }
        return;
    }
    // CutShort sends half the body while the head announces all of it, 3 of 7 bytes for example,
    // so the client sees a truncated response.
    const size_t sent =
        answer.kind == CannedAnswer::Kind::CutShort ? answer.body.size() / 2 : answer.body.size();
    const std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                             Reason(answer.status) +
                             "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                             "\r\nConnection: close\r\n\r\n";
    // The body goes out only if the whole head did.
    if (channel.Write(head.data(), head.size())) channel.Write(answer.body.data(), sent);
}

} // namespace testsupport
