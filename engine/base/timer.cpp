#include "engine/base/timer.h"

#include <atomic>

#include "platform/os/timer.h"

namespace KS50 {

namespace {
std::atomic<uint32_t> g_start{0};
std::atomic<uint32_t> g_paused{0};
} // namespace

uint32_t GetTimer() {
    return platform::GetMilliseconds() - g_start.load() - g_paused.load();
}

uint32_t StartTimer() {
    const uint32_t now = platform::GetMilliseconds();
    g_start.store(now);
    g_paused.store(0);
    return now;
}

void AddPausedTime(uint32_t milliseconds) {
    g_paused.fetch_add(milliseconds);
}

} // namespace KS50
