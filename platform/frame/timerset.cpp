#include "platform/frame/timerset.h"

#include <algorithm>

namespace platform {

namespace {

// Windows raises shorter periods to this minimum too.
constexpr uint32_t kMinimumPeriodMs = 10;

// Whether `moment` has come at `now`, across the wrap of the millisecond count.
bool HasCome(uint32_t moment, uint32_t now) {
    return static_cast<int32_t>(now - moment) >= 0;
}

} // namespace

void TimerSet::Set(uint32_t id, uint32_t periodMs, uint32_t now) {
    Timer& timer = m_timers[id];
    timer.periodMs = std::max(periodMs, kMinimumPeriodMs);
    timer.due = now + timer.periodMs;
}

void TimerSet::Kill(uint32_t id) {
    m_timers.erase(id);
}

void TimerSet::KillAll() {
    m_timers.clear();
}

bool TimerSet::IsRunning(uint32_t id) const {
    return m_timers.count(id) != 0;
}

std::vector<uint32_t> TimerSet::TakeDue(uint32_t now) {
    std::vector<uint32_t> due;
    for (auto& [id, timer] : m_timers) {
        if (!HasCome(timer.due, now)) continue;
        due.push_back(id);
        // Beats missed by a slow loop are skipped, not made up.
        const uint32_t missed = (now - timer.due) / timer.periodMs;
        timer.due += (missed + 1) * timer.periodMs;
    }
    return due;
}

} // namespace platform
