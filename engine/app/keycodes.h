#pragma once
// Engine key codes: printable keys are their character codes; named keys
// have the codes below.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

namespace TKeyCode {
constexpr int32_t Backspace = 8, Tab = 9, Enter = 13, Escape = 27;
constexpr int32_t Up = -128, Down = -127, Left = -126, Right = -125, Paste = -124, PageUp = -123,
                  PageDown = -122, ShiftKey = -121, ControlKey = -120, AltKey = -119, Delete = -1;
constexpr int32_t F1 = -100, F12 = -89;
} // namespace TKeyCode

// The engine key code of a virtual key; keys without a mapping pass unchanged,
// F13 to F24 give 0.
int32_t TranslateVirtualKey(int32_t virtualKey);
// "Enter", "F1" ... for named keys, else the character itself (empty for 0).
KString KeyCodeToName(int32_t keyCode);

} // namespace KS50
