#include "platform/frame/timerset.h"

#include "platform/frame/sdlsession.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// Windows raises shorter periods to this minimum too.
constexpr uint32_t kMinimumPeriodMs = 10;

Uint32 Tick(Uint32 interval, void* parameter) {
    auto* slot = static_cast<TimerSet::Slot*>(parameter);
    if (!slot->pending.exchange(true)) {
        SDL_Event event{};
        event.type = slot->eventType;
        event.user.code = static_cast<Sint32>(slot->id);
        // A full queue drops the tick; the next one tries again.
        if (SDL_PushEvent(&event) != 1) slot->pending.store(false);
    }
    return interval;
}

} // namespace

TimerSet::~TimerSet() {
    KillAll();
}

bool TimerSet::Set(uint32_t id, uint32_t periodMs) {
    if (!StartSdlEvents()) return false;
    std::unique_ptr<Slot>& slot = m_slots[id];
    if (!slot) {
        slot = std::make_unique<Slot>();
        slot->id = id;
        slot->eventType = TimerEventType();
    }
    Kill(id);
    // A tick flushed from SDL's queue would otherwise block the timer for good.
    slot->pending.store(false);
    slot->sdlTimer = SDL_AddTimer(std::max(periodMs, kMinimumPeriodMs), Tick, slot.get());
    return slot->sdlTimer != 0;
}

void TimerSet::Kill(uint32_t id) {
    const auto found = m_slots.find(id);
    if (found == m_slots.end() || found->second->sdlTimer == 0) return;
    SDL_RemoveTimer(found->second->sdlTimer);
    found->second->sdlTimer = 0;
}

void TimerSet::KillAll() {
    for (const auto& [id, slot] : m_slots)
        Kill(id);
}

bool TimerSet::AcceptTick(uint32_t id) {
    const auto found = m_slots.find(id);
    if (found == m_slots.end()) return false;
    found->second->pending.store(false);
    return found->second->sdlTimer != 0;
}

} // namespace platform
