#pragma once
// The local calendar date and time, with a fake for tests that need fixed dates.

#include <cstdint>

namespace platform {

struct CalendarTime {
    int32_t year = 0;  // four digits
    int32_t month = 0; // 1 to 12
    int32_t day = 0;   // 1 to 31
    int32_t hour = 0, minute = 0, second = 0;
};

// Now, in the local time zone; under a FakeCalendarTime its value.
CalendarTime GetLocalCalendarTime();

// While one exists, GetLocalCalendarTime answers its value. One at a time.
class FakeCalendarTime {
public:
    explicit FakeCalendarTime(const CalendarTime& time);
    ~FakeCalendarTime();
    FakeCalendarTime(const FakeCalendarTime&) = delete;
    FakeCalendarTime& operator=(const FakeCalendarTime&) = delete;
};

} // namespace platform
