#include "engine/base/clock.h"

#include "engine/base/timer.h"

namespace KS50 {

namespace {
// Unsigned throughout, so that a timer wrap between readings does no harm.
uint32_t RunningTime(uint32_t base, uint32_t startMark, uint32_t pausedTotal) {
    return base + (GetTimer() - startMark) - pausedTotal;
}
} // namespace

std::shared_ptr<TClock> TClock::Create() {
    return std::shared_ptr<TClock>(new TClock());
}

TClassId TClock::ClassId() {
    static const char token = 0;
    return &token;
}

void TClock::Resume() {
    if (!m_paused) return;
    m_paused = false;
    if (!m_started) {
        m_started = true;
        SetTime(0);
        return;
    }
    // What the clock would show now, less the frozen time, is the time spent paused.
    m_pausedTotal += RunningTime(m_base, m_startMark, m_pausedTotal) - m_frozenTime;
}

bool TClock::Pause() {
    if (m_paused) return true;
    m_frozenTime = GetTime();
    m_paused = true;
    return false;
}

void TClock::Stop() {
    SetTime(0);
    Pause();
}

uint32_t TClock::GetTime() const {
    return m_paused ? m_frozenTime : RunningTime(m_base, m_startMark, m_pausedTotal);
}

void TClock::SetTime(uint32_t milliseconds) {
    m_startMark = GetTimer();
    m_base = milliseconds;
    m_frozenTime = milliseconds;
    m_pausedTotal = 0;
}

} // namespace KS50
