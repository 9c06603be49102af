#pragma once
// A timed task: wakes at a due time in milliseconds, calls Animate and
// schedules the next due time from its interval. Times wrap (unsigned
// milliseconds), so they are compared by their difference only.

#include <cstdint>
#include <memory>

#include "engine/base/clock.h"
#include "engine/base/tasklist.h"

namespace KS50 {

class TAnimTask : public TTask {
public:
    // How Schedule sets the next due times.
    enum TScheduleMode : int32_t {
        kScheduleOnce = 0,      // once after the delay, then every update pass
        kScheduleFromRun = 1,   // every delay counted from the start of the last run
        kScheduleFixedRate = 2, // a fixed rate without catching up
        kScheduleCatchUp = 3,   // a fixed rate, catching up missed steps
    };

    // Due at once on the clock, or on the platform timer when it is empty.
    explicit TAnimTask(std::shared_ptr<TClock> clock = nullptr);
    ~TAnimTask() override = default;

    // Pass 1 answers the draw-pass flag; any other pass whether the task is
    // scheduled and due.
    bool IsReady(int32_t pass) override;
    // Animates once (more often with catch-up); false when Animate ended the task.
    bool Run() override;
    // One step; false ends the task.
    virtual bool Animate() = 0;

    uint32_t GetTime() const;
    void Schedule(int32_t delay, int32_t mode);
    // Unscheduled: never ready until Schedule is called again.
    void Stop();
    bool IsScheduled() const { return m_scheduled; }
    // -1 when not scheduled, else the time past the due time (negative before it).
    int32_t GetElapsed() const;
    // Keeps the time left to the due time across the change of clock.
    void SetClock(std::shared_ptr<TClock> clock);

private:
    bool m_drawPass = false;
    bool m_scheduled = true;
    uint32_t m_dueTime = 0;
    int32_t m_interval = 0;
    bool m_restartFromNow = false;
    bool m_catchUp = false;
    std::shared_ptr<TClock> m_clock;
};

} // namespace KS50
