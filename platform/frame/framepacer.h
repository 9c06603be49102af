#pragma once
// Frame pacing for when the display cannot wait for the vertical blank: each
// presented frame is followed by a wait to the next tick of the display's
// refresh period, so that the game does not spin. While the picture stands
// still the ticks slow down; the first frame that draws something new brings
// back the display's rate.

#include <chrono>
#include <cstdint>

namespace platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Starts pacing to a refresh rate in Hz; 0 (none reported) paces to 60 Hz.
    void Start(int32_t refreshRate);
    void Stop() { m_on = false; }
    bool IsOn() const { return m_on; }
    Clock::duration GetPeriod() const { return m_period; }

    // How long to wait after a frame presented at `now`; `samePicture` says it
    // drew what the frame before drew. Ticks follow one another by the period;
    // a frame late by a whole period starts them again from itself rather than
    // rushing to catch up, and so does a change between still and moving.
    Clock::duration WaitAfterFrame(Clock::time_point now, bool samePicture);
    // The picture has stood still long enough for the slow ticks; a wait may
    // then end early for input.
    bool IsStill() const;

private:
    bool m_on = false;
    bool m_started = false; // the first frame sets the first tick
    int32_t m_sameFrames = 0;
    Clock::duration m_period{};
    Clock::time_point m_nextTick;
};

} // namespace platform
