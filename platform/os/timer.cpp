/*
 * Reads a monotonic clock as a wrapping millisecond count or as seconds, unless a FakeTimer has
 * switched both readers to a shared atomic value, which SleepMilliseconds then advances instead of
 * sleeping. The process age comes from the start time in /proc/self/stat measured against the boot
 * clock. The local time text comes from ctime_r.
 */
#include "platform/os/timer.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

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
    // The cast keeps the low 32 bits, so a reading of 4294968000 ms comes back as 704.
    return static_cast<uint32_t>(milliseconds);
}

double GetSeconds() {
    // A fake value of 1500 reads as 1.5 seconds.
    if (g_fakeActive.load()) return g_fakeValue.load() / 1000.0;
    const timespec now = MonotonicNow();
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The start time is field 22 of /proc/self/stat, in clock ticks since boot;
// the command name before it may hold blanks, so fields count from its ")".
int64_t GetProcessAgeMilliseconds() {
    constexpr int kStartTimeAfterName = 19;
    std::ifstream file("/proc/self/stat");
    std::string stat;
    std::getline(file, stat);
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // A line too short stops the loop early; the read of the start ticks below then fails and the
    // age is -1.
    for (int i = 0; i < kStartTimeAfterName && fields >> field;)
        ++i;
    unsigned long long startTicks = 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!(fields >> startTicks) || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const int64_t nowMilliseconds = int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
    // Both times count from boot: with 250 start ticks at 100 ticks per second (2500 ms) and a
    // boot clock at 10000 ms, the age is 7500 ms.
    return nowMilliseconds - static_cast<int64_t>(startTicks * 1000 / ticksPerSecond);
}

void SleepMilliseconds(uint32_t milliseconds) {
    if (g_fakeActive.load()) {
        // Returns at once; the sum wraps modulo 2^32 as the real count does.
        g_fakeValue.fetch_add(milliseconds);
        return;
    }
    const timespec wait{static_cast<time_t>(milliseconds / 1000),
                        static_cast<long>(milliseconds % 1000) * 1000000L};
    timespec left = wait;
    // An interrupted sleep resumes with only the time it has left, written back into left, so the
    // total stays near the request.
    while (nanosleep(&left, &left) == -1 && errno == EINTR) {
    }
}

// The value is stored before the flag is set, so a reader that sees the flag also sees the start
// value.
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
