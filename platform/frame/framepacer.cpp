#include "platform/frame/framepacer.h"

namespace platform {

namespace {
constexpr int32_t kDefaultRefreshRate = 60;
} // namespace

void FramePacer::Start(int32_t refreshRate) {
    const int32_t rate = refreshRate > 0 ? refreshRate : kDefaultRefreshRate;
    m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
    m_on = true;
    m_started = false;
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
    if (!m_on) return Clock::duration::zero();
    if (!m_started || now >= m_nextTick + m_period) {
        m_started = true;
        m_nextTick = now;
    }
    m_nextTick += m_period;
    return m_nextTick > now ? m_nextTick - now : Clock::duration::zero();
}

} // namespace platform
