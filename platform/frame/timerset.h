#pragma once
// The window's periodic timers. Each tick pushes one SDL event; like Windows,
// a timer has at most one tick waiting, so a slow loop gets no backlog.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace platform {

class TimerSet {
public:
    TimerSet() = default;
    ~TimerSet();
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    // Starts the timer, or restarts it with the new period; false when SDL
    // cannot run timers.
    bool Set(uint32_t id, uint32_t periodMs);
    void Kill(uint32_t id);
    void KillAll();
    // Takes a tick off the timer; false when the timer was killed since the
    // tick was pushed (the tick is then dropped, as KillTimer drops it on Windows).
    bool AcceptTick(uint32_t id);

    // Shared with SDL's timer thread: only `pending` changes after creation.
    struct Slot {
        uint32_t id = 0;
        uint32_t eventType = 0;
        int sdlTimer = 0; // 0 while the timer is stopped; main thread only
        std::atomic<bool> pending{false};
    };

private:
    // Slots live as long as the set: a tick may still be running on SDL's
    // timer thread when its timer is removed.
    std::map<uint32_t, std::unique_ptr<Slot>> m_slots;
};

} // namespace platform
