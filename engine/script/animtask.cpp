/*
 * Schedule sets the due time and mode, IsReady compares the clock with the due time, and Run
 * advances it by the interval before each Animate; every comparison goes through Difference.
 */
#include "animtask.h"

#include "engine/base/timer.h"

namespace KS50 {

namespace {
// A task this far behind is resynchronised instead of replaying its steps.
constexpr int32_t kResyncAfter = 1000;

// a - b as a signed distance, right across a wrap of the timer.
int32_t Difference(uint32_t a, uint32_t b) {
    // Two's-complement subtraction: a = 5 and b = 0xFFFFFFFB give 10 across the wrap.
    return static_cast<int32_t>(a - b);
}
} // namespace

TAnimTask::TAnimTask(std::shared_ptr<TClock> clock) : m_clock(std::move(clock)) {
    m_dueTime = GetTime();
}

uint32_t TAnimTask::GetTime() const {
    return m_clock ? m_clock->GetTime() : GetTimer();
}

void TAnimTask::Schedule(int32_t delay, int32_t mode) {
    m_interval = mode == kScheduleOnce ? 0 : delay;
    m_restartFromNow = mode == kScheduleFromRun;
    m_catchUp = mode == kScheduleCatchUp;
    // Rescheduling a scheduled task counts on from its last due time unless it restarts from now:
    // due 1000 and Schedule(200, 2) give 1200.
    const uint32_t from = m_scheduled && !m_restartFromNow ? m_dueTime : GetTime();
    m_dueTime = from + static_cast<uint32_t>(delay);
    m_scheduled = true;
}

void TAnimTask::Stop() {
    m_scheduled = false;
    m_drawPass = false;
}

int32_t TAnimTask::GetElapsed() const {
    return m_scheduled ? Difference(GetTime(), m_dueTime) : -1;
}

void TAnimTask::SetClock(std::shared_ptr<TClock> clock) {
    const int32_t elapsed = GetElapsed();
    m_clock = std::move(clock);
    // An elapsed -30 before the change puts the due time 30 ms after now on the new clock.
    if (m_scheduled) m_dueTime = GetTime() - static_cast<uint32_t>(elapsed);
}

bool TAnimTask::IsReady(int32_t pass) {
    if (pass == 1) return m_drawPass;
    return m_scheduled && Difference(GetTime(), m_dueTime) >= 0;
}

bool TAnimTask::Run() {
    const uint32_t now = GetTime();
    // More than a second late, the missed steps are dropped and counting restarts from now.
    if (Difference(now, m_dueTime) > kResyncAfter) m_dueTime = GetTime();
    bool result = false;
    do {
        // With catch-up, interval 100, due 700 and now 1000, the loop animates for 800, 900 and
        // 1000, then stops because the due time is no longer behind now.
        m_dueTime = (m_restartFromNow ? now : m_dueTime) + static_cast<uint32_t>(m_interval);
        result = Animate();
    } while (result && m_catchUp && Difference(m_dueTime, now) < 0);
    return result;
}

} // namespace KS50
