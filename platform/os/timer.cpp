#include "platform/os/timer.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace platform {

namespace {
std::atomic<bool> g_fakeActive{false};
std::atomic<uint32_t> g_fakeValue{0};

timespec MonotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}
} // namespace

uint32_t GetMilliseconds() {
    if (g_fakeActive.load()) return g_fakeValue.load();
    const timespec now = MonotonicNow();
    const uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
}

double GetSeconds() {
    if (g_fakeActive.load()) return g_fakeValue.load() / 1000.0;
    const timespec now = MonotonicNow();
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void SleepMilliseconds(uint32_t milliseconds) {
    if (g_fakeActive.load()) {
        g_fakeValue.fetch_add(milliseconds);
        return;
    }
    const timespec wait{static_cast<time_t>(milliseconds / 1000),
                        static_cast<long>(milliseconds % 1000) * 1000000L};
    timespec left = wait;
    while (nanosleep(&left, &left) == -1 && errno == EINTR) {
    }
}

FakeTimer::FakeTimer(uint32_t start) {
    g_fakeValue.store(start);
    g_fakeActive.store(true);
}

FakeTimer::~FakeTimer() {
    g_fakeActive.store(false);
}

void FakeTimer::Set(uint32_t milliseconds) {
    g_fakeValue.store(milliseconds);
}

void FakeTimer::Advance(uint32_t milliseconds) {
    g_fakeValue.fetch_add(milliseconds);
}

std::string GetLocalTimeText() {
    // ctime_r, not ctime: the log is written from several threads.
    char text[64];
    const time_t now = time(nullptr);
    return ctime_r(&now, text) ? std::string(text) : std::string();
}

} // namespace platform
