#pragma once
// Window messages as the frame layer hands them to the engine's window
// procedure. They are our own records, pumped from the windowing system's
// events, shaped after what the engine's message handling needs.

#include <cstdint>

namespace platform {

enum class MessageType : uint32_t {
    None,
    Quit,          // ends the main loop; exitCode carries the code
    Activate,      // active: gained or lost focus; minimized: the window is iconic
    Close,         // the user asked to close the window
    DisplayChange, // the desktop resolution changed
    Timer,         // the window's periodic timer; timerId
    KeyDown,       // key: virtual key; alt is never set
    KeyUp,
    SysKeyDown, // a key pressed while Alt is held (alt set)
    SysKeyUp,
    Char,       // unit: one UTF-16 code unit (characters outside the basic plane come as two)
    MouseMove,  // x, y in client pixels; buttons: MouseKey flags
    MouseHover, // the cursor rested for the hover time after hover tracking was armed
    MouseLeave, // the cursor left the client area after leave tracking was armed
    LButtonDown,
    LButtonDblClk,
    LButtonUp,
    RButtonDown,
    RButtonDblClk,
    RButtonUp,
    MButtonDown,
    MButtonUp,
    MouseWheel,  // wheelDelta: positive away from the user, 120 per notch
    XButtonDown, // buttons has XButton1 or XButton2
    User,        // a host message; userNumber and userParam
};

// Mouse-message key flags.
enum MouseKey : uint32_t {
    MouseKeyShift = 0x04,
    MouseKeyControl = 0x08,
    MouseKeyXButton1 = 0x20,
    MouseKeyXButton2 = 0x40,
};

// Virtual key numbers, shared with the engine's key translation table.
namespace vk {
constexpr int32_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
                  Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
                  Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, Numpad0 = 96,
                  Multiply = 106, Add = 107, Separator = 108, Subtract = 109, Decimal = 110,
                  Divide = 111, F1 = 112, F24 = 135, NumLock = 144, Scroll = 145, Semicolon = 186,
                  Plus = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191, Grave = 192,
                  LeftBracket = 219, Backslash = 220, RightBracket = 221, Quote = 222;
// Letters and digits are their upper-case ASCII codes: 'A'..'Z', '0'..'9'.
} // namespace vk

struct Message {
    MessageType type = MessageType::None;
    // Keys
    int32_t key = 0;       // virtual key
    bool extended = false; // an extended key (arrows, Insert, Delete, right Ctrl ...)
    bool alt = false;      // Alt was held (system keys)
    bool shift = false;    // keyboard state when the message was made
    bool control = false;
    // Characters
    uint16_t unit = 0;
    // Mouse
    int32_t x = 0, y = 0;
    uint32_t buttons = 0; // MouseKey flags
    int32_t wheelDelta = 0;
    // Activation
    bool active = false;
    bool minimized = false;
    // Timer, host and quit
    uint32_t timerId = 0;
    uint32_t userNumber = 0; // 0 for the first host message number
    int64_t userParam = 0;
    int32_t exitCode = 0;
};

} // namespace platform
