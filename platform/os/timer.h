#pragma once
// Time services: the monotonic millisecond timer and the local wall-clock text.

#include <cstdint>
#include <string>

namespace platform {

// Milliseconds of a monotonic clock as an unsigned 32-bit count. It wraps after
// about 49.7 days, so callers subtract two readings in unsigned arithmetic.
uint32_t GetMilliseconds();

// Seconds of the same monotonic clock, to the nanosecond, for frame timing.
double GetSeconds();
// Milliseconds since the process began (its exec), to the kernel's clock
// tick; -1 when the kernel does not say when it began.
int64_t GetProcessAgeMilliseconds();
// Sleeps the calling thread. Under a FakeTimer it advances the fake time instead.
void SleepMilliseconds(uint32_t milliseconds);

// While one exists, GetMilliseconds and GetSeconds answer its value instead of
// the clock, so that tests can step time exactly (wrap-around included). One
// at a time.
class FakeTimer {
public:
    explicit FakeTimer(uint32_t start);
    ~FakeTimer();
    FakeTimer(const FakeTimer&) = delete;
    FakeTimer& operator=(const FakeTimer&) = delete;

    void Set(uint32_t milliseconds);
    void Advance(uint32_t milliseconds);
};

// The current local time in the C library's ctime form, such as
// "Sat Dec 12 10:00:00 2026\n"; empty when the time cannot be read.
std::string GetLocalTimeText();

} // namespace platform
