/*
 * Turns SDL events into the engine's Message records and hands them out one at a time through
 * Peek. Each pump first honours a raise request and a pending stop signal. It then drains SDL's
 * queue through Translate, appends what the host channel delivers, may add one hover message, and
 * finally appends the timer ticks that are due, so ticks land after the input of the same pump.
 * Most messages start from StateMessage, which stamps the modifier keys and the cursor as they are
 * at pumping time; key messages then overwrite the modifier flags with those SDL recorded. Hover
 * and leave tracking are one-shot flags armed by TrackMouse and cleared when they fire or when the
 * mouse leaves.
 */
#include "platform/frame/eventpump.h"

#include "platform/frame/framepicture.h"
#include "platform/frame/hostchannel.h"
#include "platform/frame/keymap.h"
#include "platform/frame/sdlsession.h"
#include "platform/frame/timerset.h"
#include "platform/frame/utf8text.h"
#include "platform/os/stopsignals.h"
#include "platform/os/timer.h"

#include <SDL.h>

#include <cmath>

namespace platform {

namespace {

// Windows' default hover time.
constexpr uint32_t kHoverMs = 400;
// One wheel notch is worth this many delta units. A turn of half a notch gives lround(60) = 60,
// and a turn of under 1/240 notch rounds to 0 and is dropped.
constexpr int32_t kWheelNotch = 120;

// A message of the given type carrying the keyboard state and the cursor.
Message StateMessage(MessageType type) {
    Message message;
    message.type = type;
    // Shift and Ctrl are set both as flags and as mouse-key bits in buttons, so mouse messages
    // carry them too.
    const SDL_Keymod mods = SDL_GetModState();
    message.shift = (mods & KMOD_SHIFT) != 0;
    message.control = (mods & KMOD_CTRL) != 0;
    if (message.shift) message.buttons |= MouseKeyShift;
    if (message.control) message.buttons |= MouseKeyControl;
    int x = 0, y = 0;
    // This is SDL's latest known cursor position; the motion and button translators overwrite it
    // with the event's own coordinates.
    SDL_GetMouseState(&x, &y);
    message.x = x;
    message.y = y;
    return message;
}

Message ActivateMessage(bool active, bool minimized) {
    Message message = StateMessage(MessageType::Activate);
    message.active = active;
    message.minimized = minimized;
    return message;
}

// Keys whose presses Windows also turns into a character; SDL's text input has
// none. Ctrl with a letter types the control character 1 to 26 (Ctrl+Z undoes).
char16_t KeyCharacter(int32_t key, bool control) {
    // Ctrl+C, key 'C' (67), gives 67 - 65 + 1 = 3. The letter check comes first, so Ctrl with a
    // non-letter falls through to the switch.
    if (control && key >= 'A' && key <= 'Z') return static_cast<char16_t>(key - 'A' + 1);
    switch (key) {
    case vk::Return:
    case vk::Tab:
    case vk::Back:
    case vk::Escape:
        // The key value is returned unchanged as the character unit.
        return static_cast<char16_t>(key);
    default:
        return 0;
    }
}

MessageType ButtonMessageType(uint8_t button, bool down, uint8_t clicks) {
    // Exactly two clicks make a double click, so a third quick click is a plain down again.
    const bool doubleClick = clicks == 2;
    switch (button) {
    case SDL_BUTTON_LEFT:
        return !down ? MessageType::LButtonUp
                     : (doubleClick ? MessageType::LButtonDblClk : MessageType::LButtonDown);
    case SDL_BUTTON_RIGHT:
        return !down ? MessageType::RButtonUp
                     : (doubleClick ? MessageType::RButtonDblClk : MessageType::RButtonDown);
    case SDL_BUTTON_MIDDLE:
        // The middle button has no double-click message.
        return down ? MessageType::MButtonDown : MessageType::MButtonUp;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
        // There is no message for releasing an extra button.
        return down ? MessageType::XButtonDown : MessageType::None;
    default:
        return MessageType::None;
    }
}

} // namespace

bool EventPump::Peek(SDL_Window* window, Message& message, bool remove) {
    for (;;) {
        // Only an empty queue pumps, so waiting messages are handed out before new SDL events are
        // read; the second check ends the loop when pumping found nothing.
        if (m_queue.empty()) Pump(window);
        if (m_queue.empty()) return false;
        // A killed timer's waiting tick is dropped, as KillTimer drops it on Windows.
        const Message& front = m_queue.front();
        // This is a loop because several stale ticks may sit in a row, and dropping the last of
        // them may empty the queue and pump again.
        if (front.type != MessageType::Timer || m_timers.IsRunning(front.timerId)) break;
        m_queue.pop_front();
    }
    message = m_queue.front();
    // With remove false, the same message comes back on the next Peek.
    if (remove) m_queue.pop_front();
    return true;
}

void EventPump::PostAfterPending(SDL_Window* window, const Message& message) {
    // Pumping first queues SDL events, host messages and due ticks ahead of this message, so a
    // Quit posted while handling a Close comes after input that was already waiting.
    Pump(window);
    Add(message);
}

void EventPump::TrackMouse(bool hover, bool leave) {
    // OR-ing keeps an armed tracking armed; only firing, leaving or Clear disarm it.
    m_hoverArmed = m_hoverArmed || hover;
    m_leaveArmed = m_leaveArmed || leave;
}

void EventPump::Clear() {
    m_queue.clear();
    // SDL_FlushEvents is called only while SDL's event subsystem is up.
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_hoverArmed = m_leaveArmed = m_movedSinceHover = false;
}

void EventPump::Pump(SDL_Window* window) {
    // exchange reads and clears the flag in one step, so a request set by another thread in
    // between is not lost.
    if (m_raiseRequested.exchange(false)) Raise(window);
    // A stop signal closes the window as the user would; see stopsignals.h.
    if (TakeStopRequest()) Add(MessageType::Close);
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
        Translate(event);
    // Host messages follow this pump's SDL events.
    if (m_host) m_host->Receive(m_queue);
    CheckHover(window);
    // Ticks come last, after everything else this pump queued.
    AddDueTicks();
}

void EventPump::AddDueTicks() {
    for (const uint32_t id : m_timers.TakeDue(GetMilliseconds())) {
        Message message = StateMessage(MessageType::Timer);
        message.timerId = id;
        Add(message);
    }
}

void EventPump::Raise(SDL_Window* window) {
    if (!window) return;
    SDL_ShowWindow(window);
    SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

void EventPump::CheckHover(SDL_Window* window) {
    if (!m_hoverArmed || !m_movedSinceHover || !window) return;
    // With a last move at 1000 ms, hover fires at the first pump at 1400 ms or later; only pumps
    // check, so it can fire later than that.
    if (GetMilliseconds() - m_lastMoveTicks < kHoverMs) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (m_lastX < 0 || m_lastY < 0 || m_lastX >= width || m_lastY >= height)
        return; // resting outside the client area, as while the mouse is captured
    // Disarming makes hover one-shot: TrackMouse must arm it again, and another move is needed
    // before it fires again.
    m_hoverArmed = m_movedSinceHover = false;
    Message message = StateMessage(MessageType::MouseHover);
    message.x = m_lastX;
    message.y = m_lastY;
    Add(message);
}

void EventPump::Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: // SDL sends none itself: no signal handlers, no quit on close
        Add(MessageType::Close);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event);
        break;
    case SDL_DISPLAYEVENT:
        Add(MessageType::DisplayChange);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event);
        break;
    default:
        TranslateOwn(event);
        break;
    }
}

void EventPump::TranslateWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Add(MessageType::Close);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The window lost its picture, or part of it: the next frame draws.
        FramePicture::Get().NoteChanged();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        FramePicture::Get().NoteChanged();
        // A restore both needs a redraw and reactivates the window.
        Add(ActivateMessage(true, false));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Add(ActivateMessage(true, false));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Add(ActivateMessage(false, false));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Add(ActivateMessage(false, true));
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        Add(MessageType::DisplayChange);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // Leaving ends both trackings, as on Windows.
        if (m_leaveArmed) Add(MessageType::MouseLeave);
        m_hoverArmed = m_leaveArmed = m_movedSinceHover = false;
        break;
    default:
        break;
    }
}

void EventPump::TranslateKey(const SDL_Event& event) {
    const SDL_Keysym& keysym = event.key.keysym;
    const VirtualKey virtualKey = MapSdlKey(keysym.sym, keysym.scancode);
    // Keys MapSdlKey gives no virtual key for are dropped, and no Char follows them.
    if (virtualKey.key == 0) return;
    // The state SDL recorded with the key, not the state at pumping time.
    const bool alt = (keysym.mod & KMOD_ALT) != 0, down = event.type == SDL_KEYDOWN;
    // The type given here is replaced below, and the flags are overwritten from keysym; the cursor
    // and the button bits stay as StateMessage read them.
    Message message = StateMessage(MessageType::KeyDown);
    if (alt)
        message.type = down ? MessageType::SysKeyDown : MessageType::SysKeyUp;
    else
        message.type = down ? MessageType::KeyDown : MessageType::KeyUp;
    message.key = virtualKey.key;
    message.extended = virtualKey.extended;
    message.alt = alt;
    message.shift = (keysym.mod & KMOD_SHIFT) != 0;
    message.control = (keysym.mod & KMOD_CTRL) != 0;
    Add(message);
    const char16_t character = KeyCharacter(virtualKey.key, message.control);
    // Releases and Alt combinations type nothing; ordinary printable characters come through
    // TranslateText instead.
    if (!down || alt || character == 0) return;
    message.type = MessageType::Char;
    message.unit = character;
    Add(message);
}

void EventPump::TranslateText(const SDL_Event& event) {
    Message message = StateMessage(MessageType::Char);
    // A character outside the basic plane arrives as two Char messages, one for each UTF-16 unit.
    for (const char16_t unit : Utf8ToUtf16(event.text.text)) {
        message.unit = unit;
        Add(message);
    }
}

void EventPump::TranslateMotion(const SDL_Event& event) {
    Message message = StateMessage(MessageType::MouseMove);
    message.x = event.motion.x;
    message.y = event.motion.y;
    Add(message);
    // Each move re-arms the hover check and restarts its wait from now.
    m_movedSinceHover = true;
    m_lastMoveTicks = GetMilliseconds();
    m_lastX = message.x;
    m_lastY = message.y;
}

void EventPump::TranslateButton(const SDL_Event& event) {
    const SDL_MouseButtonEvent& button = event.button;
    Message message = StateMessage(
        ButtonMessageType(button.button, event.type == SDL_MOUSEBUTTONDOWN, button.clicks));
    // Releases of the extra buttons and unknown buttons give no message.
    if (message.type == MessageType::None) return;
    message.x = button.x;
    message.y = button.y;
    if (button.button == SDL_BUTTON_X1) message.buttons |= MouseKeyXButton1;
    if (button.button == SDL_BUTTON_X2) message.buttons |= MouseKeyXButton2;
    Add(message);
}

void EventPump::TranslateWheel(const SDL_Event& event) {
    const SDL_MouseWheelEvent& wheel = event.wheel;
    // The fractional amount is preferred; whole notches are used when it is zero.
    float notches = wheel.preciseY != 0.0f ? wheel.preciseY : static_cast<float>(wheel.y);
    // Negating makes a flipped device scroll the same way as an unflipped one.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // A sideways turn is no turn of the vertical wheel.
    const int32_t delta = static_cast<int32_t>(std::lround(notches * kWheelNotch));
    if (delta == 0) return;
    Message message = StateMessage(MessageType::MouseWheel);
    message.wheelDelta = delta;
    Add(message);
}

void EventPump::TranslateOwn(const SDL_Event& event) {
    if (event.type == UserEventType()) {
        Message message = StateMessage(MessageType::User);
        // The code and the first data pointer carry the number and parameter that PostUserMessage
        // packed; any other event type not handled above is dropped here.
        message.userNumber = static_cast<uint32_t>(event.user.code);
        message.userParam = static_cast<int64_t>(reinterpret_cast<intptr_t>(event.user.data1));
        Add(message);
    }
}

void EventPump::Add(MessageType type) {
    Add(StateMessage(type));
}

} // namespace platform
