/*
 * Gives the local calendar time from time and localtime_r, unless a FakeCalendarTime has set a
 * value under a shared mutex.
 */
#include "platform/os/localtime.h"

#include <ctime>
#include <mutex>

namespace platform {

namespace {
std::mutex g_fakeMutex;
bool g_fakeActive = false;
CalendarTime g_fakeTime;
} // namespace

CalendarTime GetLocalCalendarTime() {
    {
        std::lock_guard<std::mutex> lock(g_fakeMutex);
        if (g_fakeActive) return g_fakeTime;
    }
    const time_t now = time(nullptr);
    tm local{};
    // A conversion failure yields an all-zero CalendarTime.
    if (!localtime_r(&now, &local)) return CalendarTime{};
    // tm counts years from 1900 and months from 0, so both are shifted to the calendar's
    // numbering.
    return CalendarTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
}

FakeCalendarTime::FakeCalendarTime(const CalendarTime& time) {
    std::lock_guard<std::mutex> lock(g_fakeMutex);
    g_fakeTime = time;
    g_fakeActive = true;
}

FakeCalendarTime::~FakeCalendarTime() {
    std::lock_guard<std::mutex> lock(g_fakeMutex);
    g_fakeActive = false;
}

} // namespace platform
