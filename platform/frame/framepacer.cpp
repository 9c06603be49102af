#include "platform/frame/framepacer.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int32_t kDefaultRefreshRate = 60;
// Half a second of unchanged frames at 60 Hz before the ticks slow down.
constexpr int32_t kSameFramesBeforeStill = 30;
// Still ticks stay shorter than 0.05 s: a longer frame counts as 0.016 s to the
// game's windows, and their timers (a logo's time, a dialog's delay) would crawl.
constexpr int32_t kStillRefreshRate = 25;
} // namespace

void FramePacer::Start(int32_t refreshRate) {
    const int32_t rate = refreshRate > 0 ? refreshRate : kDefaultRefreshRate;
    m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
    m_on = true;
    m_started = false;
    m_sameFrames = 0;
}

bool FramePacer::IsStill() const {
    return m_on && m_sameFrames >= kSameFramesBeforeStill;
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now, bool samePicture) {
    if (!m_on) return Clock::duration::zero();
    const bool wasStill = IsStill();
    m_sameFrames = samePicture ? std::min(m_sameFrames + 1, kSameFramesBeforeStill) : 0;
    const Clock::duration period =
        IsStill() ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
                        kStillRefreshRate
                  : m_period;
    if (!m_started || wasStill != IsStill() || now >= m_nextTick + period) {
        m_started = true;
        m_nextTick = now;
    }
    m_nextTick += period;
    return m_nextTick > now ? m_nextTick - now : Clock::duration::zero();
}

} // namespace platform
