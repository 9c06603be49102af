#include "platform/os/timer.h"

#include <atomic>
#include <ctime>

namespace platform {

namespace {
std::atomic<bool> g_fakeActive{false};
std::atomic<uint32_t> g_fakeValue{0};
} // namespace

uint32_t GetMilliseconds() {
    if (g_fakeActive.load()) return g_fakeValue.load();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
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
