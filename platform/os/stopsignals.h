#pragma once
// SIGTERM, SIGINT and SIGHUP end the program promptly whatever its main
// thread does.
// The handlers only count the request and wake a watchdog thread; the main
// loop sees the request and ends the run in order, so that what the normal
// exit saves is saved. When the run has not ended a grace period after the
// request, the watchdog ends the process itself: the main thread may be stuck
// where nothing looks at the request. Signals that come together are one
// request; a later SIGTERM or SIGINT, such as a second Ctrl-C, is the user
// insisting and ends the process at once; a hang-up never insists. A signal
// ignored when the program started stays ignored.

#include <cstdint>
#include <thread>

namespace platform {

// Long enough for an orderly shutdown, short enough to count as prompt.
constexpr uint32_t kStopGraceMs = 3000;

// Watches the three signals while it exists; one at a time.
class StopSignalWatch {
public:
    // Installs the handlers, but for signals ignored at start, and starts the
    // watchdog; when a handler cannot be installed the signal keeps its
    // previous handling (a logged failure).
    explicit StopSignalWatch(uint32_t graceMs = kStopGraceMs);
    // Stops the watchdog and puts the previous handlers back.
    ~StopSignalWatch();
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;

private:
    void Watch();

    uint32_t m_graceMs;
    int m_pipe[2] = {-1, -1};
    std::thread m_watchdog;
};

// How many stop requests have come since the program started; any thread.
uint32_t StopRequestCount();
// True while a request waits for the event pump to take it; any thread.
bool StopRequestPending();
// True once for each request that has come since the last call; the event
// pump turns it into a close message.
bool TakeStopRequest();

} // namespace platform
