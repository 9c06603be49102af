#pragma once
// The window's periodic timers. The message pump asks which are due; like
// Windows, a timer has at most one tick waiting, so a slow loop gets no backlog.

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

class TimerSet {
public:
    // Starts the timer, or restarts it with the new period; the first tick is
    // due one period from `now` (milliseconds of GetMilliseconds).
    void Set(uint32_t id, uint32_t periodMs, uint32_t now);
    void Kill(uint32_t id);
    void KillAll();
    bool IsRunning(uint32_t id) const;
    // The timers whose tick is due at `now`, in id order, each once however
    // late it is; each is then due again on its own beat.
    std::vector<uint32_t> TakeDue(uint32_t now);

private:
    struct Timer {
        uint32_t periodMs = 0;
        uint32_t due = 0;
    };
    std::map<uint32_t, Timer> m_timers;
};

} // namespace platform
