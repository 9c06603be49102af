// The window procedure and the event queue: window messages become the
// game's platform events.

#include "engine/app/platformdata.h"

#include "engine/app/gamestate.h"
#include "engine/app/keycodes.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "platform/frame/framelayer.h"

#include <array>

namespace KS50 {

namespace {

using platform::MessageType;

// The live Ctrl and Shift state, used when a caller passes kCurrentModifiers; Alt and Extended are
// never included.
int32_t KeyboardModifiers() {
    const platform::FrameLayer& frame = platform::FrameLayer::Get();
    return (frame.IsKeyDown(platform::vk::Control) ? TModifier::Ctrl : 0) |
           (frame.IsKeyDown(platform::vk::Shift) ? TModifier::Shift : 0);
}

// Ctrl, Shift and the extended-key bit of a key or character message.
int32_t KeyModifiers(const platform::Message& message) {
    return (message.control ? TModifier::Ctrl : 0) | (message.shift ? TModifier::Shift : 0) |
           (message.extended ? TModifier::Extended : 0);
}

// Mouse messages report Shift and Ctrl only.
int32_t MouseModifiers(const platform::Message& message) {
    return (message.buttons & platform::MouseKeyShift ? TModifier::Shift : 0) |
           (message.buttons & platform::MouseKeyControl ? TModifier::Ctrl : 0);
}

// Where a mouse message was made, in the game area as GetMousePosition gives it.
std::array<int32_t, 2> GameAreaPosition(const platform::Message& message) {
    // Converted from client pixels to the game area, so the letterbox offset and scale match what
    // GetMousePosition reports.
    std::array<int32_t, 2> position{message.x, message.y};
    TRendererImpl::ToGameArea(position[0], position[1]);
    return position;
}

bool InputBlocked() {
    // False when there is no window manager.
    const TWindowManager* manager = TWindowManager::Instance();
    return manager && manager->m_inputBlocked;
}

bool IsButtonDown(MessageType type) {
    // Double clicks count as presses, and only the X-button press is listed, so no X-button
    // release reaches HandleButton.
    return type == MessageType::LButtonDown || type == MessageType::LButtonDblClk ||
           type == MessageType::RButtonDown || type == MessageType::RButtonDblClk ||
           type == MessageType::MButtonDown || type == MessageType::XButtonDown;
}

// The event type and parameter of a button or wheel message.
std::pair<int32_t, int32_t> ButtonEvent(const platform::Message& message) {
    // Double clicks map to the same events as single presses.
    switch (message.type) {
    case MessageType::LButtonDown:
    case MessageType::LButtonDblClk:
        return {TEventType::LeftButtonDown, 0};
    case MessageType::LButtonUp:
        return {TEventType::LeftButtonUp, 0};
    case MessageType::RButtonDown:
    case MessageType::RButtonDblClk:
        return {TEventType::OtherButton, TButtonParam::RightDown};
    case MessageType::RButtonUp:
        return {TEventType::OtherButton, TButtonParam::RightUp};
    case MessageType::MButtonDown:
        return {TEventType::OtherButton, TButtonParam::MiddleDown};
    case MessageType::MButtonUp:
        return {TEventType::OtherButton, TButtonParam::MiddleUp};
    case MessageType::MouseWheel:
        // A positive wheel delta is WheelAway; zero or negative is WheelTowards.
        return {TEventType::OtherButton,
                message.wheelDelta > 0 ? TButtonParam::WheelAway : TButtonParam::WheelTowards};
    default:
        // Reached only for XButtonDown, the one remaining message IsButtonMessage admits. The X1
        // bit picks Extra1Down; anything else is Extra2Down.
        return {TEventType::OtherButton, message.buttons & platform::MouseKeyXButton1
                                             ? TButtonParam::Extra1Down
                                             : TButtonParam::Extra2Down};
    }
}

bool IsButtonMessage(MessageType type) {
    return IsButtonDown(type) || type == MessageType::LButtonUp || type == MessageType::RButtonUp ||
           type == MessageType::MButtonUp || type == MessageType::MouseWheel;
}

bool AltEnterAllowed(const TPlatformData& data) {
    // The NoOsHotKey setting blocks Alt+Enter outright. Otherwise it works when not hosted, or
    // when hosted in host-managed "-pq=" mode.
    if (GetSettingBool(SettingKeys::NoOsHotKey)) return false;
    return !data.m_hosted || IsHostManaged();
}

} // namespace

// A false answer from this function makes PostEvent post a quit message for unqueued events;
// DispatchEvents ignores it.
bool CallEventFunction(TEventFunction function, TPlatformEvent* event) {
    if (!function) {
        WriteLog("No event function registered! ERROR! Abort!");
        return false;
    }
    // Without the platform facade or a window manager, the event is dropped silently, and false is
    // returned.
    if (!TPlatform::Instance() || !TWindowManager::Instance()) return false;
    return function(event);
}

// ---- posting and dispatching

void TPlatformData::PostEvent(int32_t type, int32_t param, int32_t modifiers,
                              const int32_t* position, bool queued) {
    TPlatformEvent event;
    event.type = type;
    event.param = param;
    // Both coordinates must be the sentinel to mean "the cursor now"; a single sentinel coordinate
    // is passed through as given.
    if (!position ||
        (position[0] == kCurrentCursorPosition && position[1] == kCurrentCursorPosition))
        TRendererImpl::GetMousePosition(event.x, event.y);
    else
        event.x = position[0], event.y = position[1];
    event.modifiers = modifiers == kCurrentModifiers ? KeyboardModifiers() : modifiers;
    if (queued) {
        // Queued events wait for DispatchEvents; their modifiers and position are fixed now, not
        // at dispatch.
        m_eventQueue.push_back(event);
    } else if (!CallEventFunction(m_event, &event)) {
        // The game's false answer, or a missing callback, ends the message loop with code 0.
        platform::FrameLayer::Get().PostQuitMessage(0);
    }
}

void TPlatformData::PostKeyEvent(int32_t virtualKey, bool down, int32_t modifiers, bool queued) {
    // The virtual key is translated to the engine key code, and the position is always the current
    // cursor.
    PostEvent(down ? TEventType::KeyDown : TEventType::KeyUp, TranslateVirtualKey(virtualKey),
              modifiers, nullptr, queued);
}

void TPlatformData::SetActive(bool active) {
    // Ignored before the facade exists, and when the state does not change, so repeated
    // activations post nothing.
    if (!TPlatform::Instance() || active == m_active) return;
    PostEvent(TEventType::Activation, active ? 1 : 0, kCurrentModifiers, nullptr, true);
    m_active = active;
    // Runs after m_active is updated, because the sound pause depends on it.
    ApplySoundPause();
}

void TPlatformData::DispatchEvents() {
    while (!m_eventQueue.empty()) {
        // Copied out and popped before the call, so events queued by the callback are delivered in
        // the same loop.
        TPlatformEvent event = m_eventQueue.front();
        m_eventQueue.pop_front();
        CallEventFunction(m_event, &event);
    }
    // With one top-level window and no child windows, there is nothing to redraw
    // after a dialog-box-mode activation.
}

// ---- the window procedure

int64_t TPlatformData::WindowProc(const platform::Message& message, bool& handled) {
    // Messages arriving before the facade exists are answered with 0 and left unhandled.
    if (!TPlatform::Instance()) return 0;
    switch (message.type) {
    case MessageType::Activate:
        // A minimized window counts as inactive even when the message says it is active.
        SetActive(message.active && !message.minimized);
        return 0;
    case MessageType::Close:
        if (TWindowManager* manager = TWindowManager::Instance())
            if (TWindowScript* script = manager->GetWindowScript()) script->StopActiveMovie();
        // The quit is queued rather than sent, so it reaches the game at the next DispatchEvents.
        PostEvent(TEventType::Quit, 0, kCurrentModifiers, nullptr, true);
        handled = true;
        return 0;
    case MessageType::DisplayChange:
        // Forces full screen only when the display changed while windowed and windowed mode is not
        // possible.
        if (!TPlatform::Instance()->IsFullScreen() && !TPlatform::Instance()->CanRunWindowed())
            TPlatform::Instance()->SetFullScreen(true);
        return 0;
    case MessageType::Char:
        HandleCharacter(message);
        return 0;
    case MessageType::KeyDown:
    case MessageType::KeyUp:
        HandleKey(message);
        return 0;
    case MessageType::SysKeyDown:
    case MessageType::SysKeyUp:
        HandleAltKey(message);
        return 0;
    case MessageType::MouseMove:
    case MessageType::MouseHover:
    case MessageType::MouseLeave:
        HandleMouse(message);
        return 0;
    case MessageType::User:
        // Only user message 0 stores its parameter as the game state "windowmessage"; messages 0,
        // 2 and 100 are marked handled.
        if (message.userNumber == 0) {
            if (TGameState* state = TGameState::Instance())
                state->SetStateInt("windowmessage", static_cast<int32_t>(message.userParam));
        }
        handled = message.userNumber == 0 || message.userNumber == 2 || message.userNumber == 100;
        return 0;
    default:
        // Other message types are left unhandled, so the frame layer keeps its own treatment of
        // them.
        if (IsButtonMessage(message.type)) HandleButton(message);
        return 0;
    }
}

void TPlatformData::HandleCharacter(const platform::Message& message) {
    int32_t codePoint = message.unit;
    // A high surrogate is only stored; nothing is posted until its low half arrives.
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
        m_highSurrogate = message.unit;
        return;
    }
    if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
        // A low surrogate without a stored high half is dropped.
        if (!m_highSurrogate) return;
        // Example: high 0xD83D and low 0xDE00 give 0x3D * 1024 + 0x200 + 0x10000 = 0x1F600.
        codePoint = (m_highSurrogate - 0xD800) * 1024 + (codePoint - 0xDC00) + 0x10000;
        m_highSurrogate = 0;
    }
    PostEvent(TEventType::Character, codePoint, KeyModifiers(message), nullptr, false);
}

void TPlatformData::HandleKey(const platform::Message& message) {
    const int32_t modifiers = KeyModifiers(message);
    const bool down = message.type == MessageType::KeyDown;
    // Insert reaches the game only as Shift+Insert, the paste key.
    if (down && message.key == platform::vk::Insert &&
        (modifiers & ~TModifier::Extended) != TModifier::Shift)
        return;
    PostKeyEvent(message.key, down, modifiers, false);
}

void TPlatformData::HandleAltKey(const platform::Message& message) {
    const bool down = message.type == MessageType::SysKeyDown;
    const int32_t modifiers = TModifier::Alt | KeyModifiers(message);
    if (message.key == platform::vk::Return) {
        // Alt+Enter acts only on the press; its release is swallowed and posts no key event.
        if (!down || !AltEnterAllowed(*this)) return;
        TPlatform& facade = *TPlatform::Instance();
        facade.SetFullScreen(!facade.IsFullScreen());
        // The event reports the mode after the toggle and is queued.
        PostEvent(TEventType::FullScreen, facade.IsFullScreen() ? 1 : 0, kCurrentModifiers, nullptr,
                  true);
    } else if (message.key == platform::vk::F1) {
        // Alt+F1 toggles the stats overlay on the press; neither the press nor the release reaches
        // the game.
        if (down) TRenderer::Instance()->ToggleStatsOverlay();
    } else {
        // Every other Alt combination reaches the game at once, with the Alt bit added.
        PostKeyEvent(message.key, down, modifiers, false);
    }
}

// Mouse messages carry the cursor position they were made at, in client pixels.
void TPlatformData::HandleMouse(const platform::Message& message) {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    const std::array<int32_t, 2> position = GameAreaPosition(message);
    if (message.type == MessageType::MouseMove) {
        PostEvent(TEventType::MouseMove, 0, MouseModifiers(message), position.data(), false);
        // Tracking is requested only for whichever of hover and leave is not armed, so steady
        // moves do not repeat the request.
        if (!m_hoverArmed || !m_leaveArmed) frame.TrackMouse(!m_hoverArmed, !m_leaveArmed);
        m_hoverArmed = m_leaveArmed = true;
    } else if (message.type == MessageType::MouseHover) {
        // A hover disarms itself, so hover tracking is re-armed here; leave tracking stays armed.
        frame.TrackMouse(true, false);
        // Hover uses the live keyboard modifiers, not the message's.
        PostEvent(TEventType::MouseHover, 0, kCurrentModifiers, position.data(), false);
    } else {
        PostEvent(TEventType::MouseLeave, 0, MouseModifiers(message), position.data(), false);
        // After a leave, both are disarmed, so the next move re-arms them.
        m_hoverArmed = m_leaveArmed = false;
    }
}

void TPlatformData::HandleButton(const platform::Message& message) {
    // While input is blocked, every button and wheel message is dropped, releases included.
    if (InputBlocked()) return;
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    // A press captures the mouse and a release frees it; the wheel leaves the capture as it is.
    if (IsButtonDown(message.type))
        frame.SetCapture(true);
    else if (message.type != MessageType::MouseWheel)
        frame.SetCapture(false);
    const auto [type, param] = ButtonEvent(message);
    const int32_t modifiers =
        message.type == MessageType::XButtonDown ? kCurrentModifiers : MouseModifiers(message);
    PostEvent(type, param, modifiers, GameAreaPosition(message).data(), false);
}

} // namespace KS50
