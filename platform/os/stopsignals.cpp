#include "platform/os/stopsignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/os/failurereport.h"

namespace platform {

namespace {

// A hang-up (a closed terminal, a log-out) ends the game as a request to stop does.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Signals this soon after the first are that same request: a closing terminal
// sends two hang-ups a few milliseconds apart, a log-out SIGTERM and SIGHUP at
// once, and a sender may be held up between the two on a busy machine.
constexpr int64_t kSameRequestMs = 500;
// Written by the destructor; signal numbers are never 0.
constexpr char kQuitByte = 0;

// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic<uint32_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<uint32_t> g_requests{0};
std::atomic<uint32_t> g_taken{0};
std::atomic<int> g_wakeFd{-1};
struct sigaction g_previous[std::size(kStopSignals)];
bool g_installed[std::size(kStopSignals)] = {};

void OnStopSignal(int signal) {
    const int savedErrno = errno;
    g_requests.fetch_add(1);
    const char byte = static_cast<char>(signal);
    const int fd = g_wakeFd.load();
    if (fd >= 0) (void)!write(fd, &byte, 1);
    errno = savedErrno;
}

// The signal's own default action ends the process, so that whoever waits
// for it sees how it ended.
[[noreturn]] void EndNow(int signal, const char* why) {
    char line[160];
    const int length =
        std::snprintf(line, sizeof line, "Signal %d: %s; ending the process now\n", signal, why);
    if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

// A hang-up is never the player insisting: it comes with or after another
// signal when a terminal closes or a session ends.
bool CanInsist(int signal) {
    return signal != SIGHUP;
}

// A signal ignored when the program started (nohup, a shell's trap '' HUP)
// stays ignored: whoever started the program asked for that.
bool InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (sigaction(kStopSignals[i], nullptr, &g_previous[i]) != 0) return false;
        const bool ignored =
            !(g_previous[i].sa_flags & SA_SIGINFO) && g_previous[i].sa_handler == SIG_IGN;
        if (ignored) continue;
        if (sigaction(kStopSignals[i], &action, nullptr) != 0) return false;
        g_installed[i] = true;
    }
    return true;
}

void RestoreHandlers() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        if (std::exchange(g_installed[i], false))
            sigaction(kStopSignals[i], &g_previous[i], nullptr);
}

} // namespace

StopSignalWatch::StopSignalWatch(uint32_t graceMs) : m_graceMs(graceMs) {
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ReportFailure("Stop signals: no pipe for the watchdog: %s", std::strerror(errno));
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    g_wakeFd.store(m_pipe[1]);
    m_watchdog = std::thread(&StopSignalWatch::Watch, this);
    if (!InstallHandlers())
        ReportFailure("Stop signals: handlers not installed: %s", std::strerror(errno));
}

StopSignalWatch::~StopSignalWatch() {
    if (m_pipe[1] < 0) return;
    RestoreHandlers();
    g_wakeFd.store(-1);
    (void)!write(m_pipe[1], &kQuitByte, 1);
    m_watchdog.join();
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void StopSignalWatch::Watch() {
    using Clock = std::chrono::steady_clock;
    int signal = 0; // the first request's
    Clock::time_point first, deadline;
    for (;;) {
        int timeout = -1;
        if (signal != 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            timeout = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd wake{m_pipe[0], POLLIN, 0};
        const int ready = poll(&wake, 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        if (ready == 0) EndNow(signal, "the run did not end in time");
        char byte = kQuitByte;
        if (read(m_pipe[0], &byte, 1) != 1) continue;
        if (byte == kQuitByte) return;
        const Clock::time_point now = Clock::now();
        if (signal == 0) {
            signal = byte;
            first = now;
            deadline = now + std::chrono::milliseconds(m_graceMs);
        } else if (CanInsist(byte) && now - first >= std::chrono::milliseconds(kSameRequestMs)) {
            EndNow(byte, "asked again");
        }
    }
}

uint32_t StopRequestCount() {
    return g_requests.load();
}

bool StopRequestPending() {
    return g_taken.load() != g_requests.load();
}

bool TakeStopRequest() {
    const uint32_t requests = g_requests.load();
    return g_taken.exchange(requests) != requests;
}

} // namespace platform
