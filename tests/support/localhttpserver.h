#pragma once
// A small HTTP server on 127.0.0.1 inside the test process. It takes one
// connection at a time, records each request and gives the answer it was
// told to give: whole, cut short, or none at all.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct SeenRequest {
    std::string method;
    std::string target;                         // path and query as sent
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    // The header's value, empty when it was not sent.
    std::string Header(const std::string& lowerCaseName) const;
};

struct CannedAnswer {
    enum class Kind {
        Whole,    // status, length and the whole body
        CutShort, // announces the whole body, sends half of it, then closes
        Silent,   // reads the request and never answers
    };
    int status = 200;
    std::string body;
    Kind kind = Kind::Whole;
};

// A connection's byte stream: the plain socket, or TLS over it.
class Channel {
public:
    virtual ~Channel() = default;
    // Bytes read, 0 at the end, negative on failure.
    virtual long Read(char* buffer, size_t size) = 0;
    virtual bool Write(const char* data, size_t size) = 0;
    // True when bytes already wait inside the channel, so that the socket
    // need not become readable first.
    virtual bool HasBuffered() const { return false; }
};
// Makes the channel of an accepted socket; null when it cannot be set up
// (a TLS handshake the client broke off).
using ChannelMaker = std::function<std::unique_ptr<Channel>(int socket)>;

class LocalHttpServer {
public:
    // A null maker serves plain HTTP.
    explicit LocalHttpServer(ChannelMaker maker = nullptr);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    uint16_t Port() const { return m_port; }
    // "<scheme>://127.0.0.1:<port><path>".
    std::string Url(const std::string& path, const std::string& scheme = "http") const;
    // The answer to every request from now on.
    void SetAnswer(const CannedAnswer& answer);
    std::vector<SeenRequest> Requests() const;

private:
    void Serve();
    void HandleConnection(int socket);
    // Waits until the socket can be read; false when the server stops first.
    bool WaitReadable(int socket) const;
    bool ReadRequest(Channel& channel, int socket, SeenRequest& request) const;
    void SendAnswer(Channel& channel, int socket) const;

    ChannelMaker m_maker;
    int m_listener = -1;
    int m_wake = -1; // an eventfd that the destructor signals
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    CannedAnswer m_answer;
    std::vector<SeenRequest> m_requests;
    std::thread m_thread;
};

} // namespace testsupport
