#include "engine/base/timer.h"

#include <atomic>

#include "platform/os/timer.h"

namespace KS50 {

namespace {
std::atomic<uint32_t> g_start{0};
std::atomic<uint32_t> g_paused{0};
// Held and released on the main thread, where a host's breaks begin and end;
// read from any thread.
std::atomic<bool> g_held{false};
std::atomic<uint32_t> g_heldAt{0}; // GetTimer at the hold
uint32_t g_heldSince = 0;          // the underlying reading at the hold

uint32_t Running() {
    return platform::GetMilliseconds() - g_start.load() - g_paused.load();
}
} // namespace

uint32_t GetTimer() {
    return g_held.load() ? g_heldAt.load() : Running();
}

uint32_t StartTimer() {
    const uint32_t now = platform::GetMilliseconds();
    g_start.store(now);
    g_paused.store(0);
    g_held.store(false);
    return now;
}

void AddPausedTime(uint32_t milliseconds) {
    g_paused.fetch_add(milliseconds);
}

void HoldTimer() {
    if (g_held.load()) return;
    g_heldSince = platform::GetMilliseconds();
    g_heldAt.store(Running());
    g_held.store(true);
}

uint32_t ReleaseTimer() {
    if (!g_held.load()) return 0;
    const uint32_t held = platform::GetMilliseconds() - g_heldSince;
    AddPausedTime(held);
    g_held.store(false);
    return held;
}

} // namespace KS50
