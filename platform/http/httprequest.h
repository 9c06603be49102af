#pragma once
// One HTTP or HTTPS request, performed on the calling thread: the agent name
// "qxlib", proxies from the environment, the peer's certificate and host name
// always verified, and both a connect and a total time-out.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct HttpTimeouts {
    uint32_t connectMilliseconds;
    uint32_t totalMilliseconds;
};

// Every request made after the call uses these; tests shorten them.
void SetHttpTimeouts(HttpTimeouts timeouts);
HttpTimeouts GetHttpTimeouts();

struct HttpRequestSpec {
    std::string url;
    bool post = false;
    std::string body;     // the form body of a POST
    bool noCache = false; // asks proxies and the server for a fresh answer
    std::string caFile;   // trusted certificates in PEM; empty: the system's store
};

enum class HttpOutcome {
    Complete,   // the whole answer arrived, whatever its status code
    Failed,     // no connection, a refused request or a broken transfer
    Abandoned,  // the abandon flag was set before the answer was complete
    SinkFailed, // the sink refused the data
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    int32_t statusCode = 0; // the server's HTTP status, 0 when none came
    int32_t errorCode = 0;  // the library's error number when it failed
    std::string errorText;  // the library's words for it
};

// Receives the answer's body in pieces; false stops the transfer.
using HttpSink = std::function<bool(const char* data, size_t size)>;

// Performs the request; the flag is polled every 50 ms at most, so that an
// abandoned request ends soon after the flag is set.
HttpResult PerformHttpRequest(const HttpRequestSpec& spec, const HttpSink& sink,
                              const std::atomic<bool>& abandon);

} // namespace platform
