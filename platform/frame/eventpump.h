#pragma once
// The message queue: SDL events become our Message records, in order, with
// the mouse hover and leave tracking that Windows does for the engine.

#include "platform/frame/message.h"

#include <atomic>
#include <cstdint>
#include <deque>

struct SDL_Window;
union SDL_Event;

namespace platform {

class HostChannel;
class TimerSet;

class EventPump {
public:
    explicit EventPump(TimerSet& timers) : m_timers(timers) {}

    // Takes the oldest message (removing it when asked); pulls SDL's events in
    // first when nothing waits. False when no message waits.
    bool Peek(SDL_Window* window, Message& message, bool remove);
    // Appends a message after everything that waits, SDL's events included.
    void PostAfterPending(SDL_Window* window, const Message& message);
    // Arms hover and leave messages; false leaves that tracking as it is.
    void TrackMouse(bool hover, bool leave);
    // Forgets every waiting message and event, and the tracking.
    void Clear();
    // Asks for the window to come to the front at the next pump; callable from
    // any thread, since it only sets a flag that the main thread reads.
    void RequestRaise() { m_raiseRequested = true; }
    // Where host messages come from; null for none.
    void SetHost(HostChannel* host) { m_host = host; }

private:
    void Pump(SDL_Window* window);
    void CheckHover(SDL_Window* window);
    // Timer messages for the timers that are due, after everything else that waits.
    void AddDueTicks();
    // Another copy of the program asked this one to come to the front.
    void Raise(SDL_Window* window);
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event);
    void TranslateKey(const SDL_Event& event);
    void TranslateText(const SDL_Event& event);
    void TranslateMotion(const SDL_Event& event);
    void TranslateButton(const SDL_Event& event);
    void TranslateWheel(const SDL_Event& event);
    void TranslateOwn(const SDL_Event& event);
    void Add(MessageType type);
    void Add(const Message& message) { m_queue.push_back(message); }

    TimerSet& m_timers;
    HostChannel* m_host = nullptr;
    std::deque<Message> m_queue;
    bool m_hoverArmed = false, m_leaveArmed = false;
    bool m_movedSinceHover = false;
    uint32_t m_lastMoveTicks = 0;
    int32_t m_lastX = 0, m_lastY = 0;
    std::atomic<bool> m_raiseRequested = false;
};

} // namespace platform
