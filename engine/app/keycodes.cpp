/*
 * Maps platform virtual keys to engine key codes and engine key codes to display names.
 * TranslateVirtualKey handles the numeric pad and the function keys by range, then looks the key
 * up in a table and passes unknown keys through. KeyCodeToName names the function range first,
 * then the named keys, and otherwise turns the code itself into text.
 */
#include "keycodes.h"

#include <map>

#include "engine/base/format.h"
#include "platform/frame/message.h"

namespace KS50 {

namespace {

namespace vk = platform::vk;

const std::map<int32_t, int32_t>& VirtualKeyTable() {
    // Several virtual keys share a result: the keypad and main-row plus both give '+', and so do
    // the pairs for minus, period and slash; Insert becomes Paste and Separator a newline.
    static const std::map<int32_t, int32_t> table = {
        {vk::Shift, TKeyCode::ShiftKey},
        {vk::Control, TKeyCode::ControlKey},
        {vk::Menu, TKeyCode::AltKey},
        {vk::Prior, TKeyCode::PageUp},
        {vk::Next, TKeyCode::PageDown},
        {vk::Left, TKeyCode::Left},
        {vk::Up, TKeyCode::Up},
        {vk::Right, TKeyCode::Right},
        {vk::Down, TKeyCode::Down},
        {vk::Insert, TKeyCode::Paste},
        {vk::Delete, TKeyCode::Delete},
        {vk::Multiply, '*'},
        {vk::Add, '+'},
        {vk::Plus, '+'},
        {vk::Separator, '\n'},
        {vk::Subtract, '-'},
        {vk::Minus, '-'},
        {vk::Decimal, '.'},
        {vk::Period, '.'},
        {vk::Divide, '/'},
        {vk::Slash, '/'},
        {vk::Semicolon, ';'},
        {vk::Comma, ','},
        {vk::Grave, '`'},
        {vk::LeftBracket, '['},
        {vk::Backslash, '\\'},
        {vk::RightBracket, ']'},
        {vk::Quote, '\''},
    };
    return table;
}

const std::map<int32_t, const char*>& KeyNames() {
    static const std::map<int32_t, const char*> names = {
        {TKeyCode::Enter, "Enter"},
        {TKeyCode::Escape, "Escape"},
        {TKeyCode::Tab, "Tab"},
        {TKeyCode::Backspace, "Backspace"},
        {TKeyCode::Up, "Up"},
        {TKeyCode::Down, "Down"},
        {TKeyCode::Left, "Left"},
        {TKeyCode::Right, "Right"},
        {TKeyCode::Paste, "Paste"},
        {TKeyCode::PageUp, "PageUp"},
        {TKeyCode::PageDown, "PageDown"},
        {TKeyCode::ShiftKey, "ShiftKey"},
        {TKeyCode::ControlKey, "ControlKey"},
        {TKeyCode::AltKey, "AltKey"},
        {TKeyCode::Delete, "Delete"},
    };
    return names;
}

} // namespace

int32_t TranslateVirtualKey(int32_t virtualKey) {
    // Numpad keys become digit characters: Numpad0 + 7 gives '7'.
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9)
        return '0' + (virtualKey - vk::Numpad0);
    // F1 to F12 map onto the engine range that starts at -100: F1 + 4 gives -96, the engine's F5.
    if (virtualKey >= vk::F1 && virtualKey < vk::F1 + 12)
        return TKeyCode::F1 + (virtualKey - vk::F1);
    // F13 up to F24 give 0, which KeyCodeToName turns into an empty text.
    if (virtualKey >= vk::F1 + 12 && virtualKey <= vk::F24) return 0;
    const auto found = VirtualKeyTable().find(virtualKey);
    // Keys with no table entry return their virtual key code unchanged.
    return found == VirtualKeyTable().end() ? virtualKey : found->second;
}

KString KeyCodeToName(int32_t keyCode) {
    // For example -95 lies in the range and gives "F6".
    if (keyCode >= TKeyCode::F1 && keyCode <= TKeyCode::F12)
        return Format("F%d", keyCode - TKeyCode::F1 + 1);
    const auto found = KeyNames().find(keyCode);
    if (found != KeyNames().end()) return KString(found->second);
    // Codes with neither a range nor a name, such as a printable character, become text through
    // KString's integer constructor.
    return keyCode == 0 ? KString("") : KString(keyCode);
}

} // namespace KS50
