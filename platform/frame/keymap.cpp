/*
 * Turns an SDL key event's key code and scancode into a virtual key and its extended flag, without
 * keeping any state. MapSdlKey tries the contiguous runs of letters, digits and function keys
 * first, then the named-key table, and only then the key's physical US position. A result key of 0
 * means the key has no virtual key.
 */
#include "platform/frame/keymap.h"

#include "platform/frame/message.h"

#include <SDL.h>

namespace platform {

namespace {

struct KeyEntry {
    SDL_Keycode keycode;
    int32_t key;
    bool extended;
};

// Left and right Ctrl and Alt share one virtual key and differ only by the extended flag; keypad
// Enter is vk::Return marked extended, and both SDLK_EQUALS and SDLK_PLUS give vk::Plus.
constexpr KeyEntry kNamedKeys[] = {
    {SDLK_BACKSPACE, vk::Back, false},
    {SDLK_TAB, vk::Tab, false},
    {SDLK_RETURN, vk::Return, false},
    {SDLK_ESCAPE, vk::Escape, false},
    {SDLK_SPACE, vk::Space, false},
    {SDLK_PAUSE, vk::Pause, false},
    {SDLK_CAPSLOCK, vk::Capital, false},
    {SDLK_NUMLOCKCLEAR, vk::NumLock, false},
    {SDLK_SCROLLLOCK, vk::Scroll, false},
    {SDLK_PAGEUP, vk::Prior, true},
    {SDLK_PAGEDOWN, vk::Next, true},
    {SDLK_END, vk::End, true},
    {SDLK_HOME, vk::Home, true},
    {SDLK_LEFT, vk::Left, true},
    {SDLK_UP, vk::Up, true},
    {SDLK_RIGHT, vk::Right, true},
    {SDLK_DOWN, vk::Down, true},
    {SDLK_INSERT, vk::Insert, true},
    {SDLK_DELETE, vk::Delete, true},
    {SDLK_LSHIFT, vk::Shift, false},
    {SDLK_RSHIFT, vk::Shift, false},
    {SDLK_LCTRL, vk::Control, false},
    {SDLK_RCTRL, vk::Control, true},
    {SDLK_LALT, vk::Menu, false},
    {SDLK_RALT, vk::Menu, true},
    {SDLK_KP_0, vk::Numpad0, false},
    {SDLK_KP_1, vk::Numpad0 + 1, false},
    {SDLK_KP_2, vk::Numpad0 + 2, false},
    {SDLK_KP_3, vk::Numpad0 + 3, false},
    {SDLK_KP_4, vk::Numpad0 + 4, false},
    {SDLK_KP_5, vk::Numpad0 + 5, false},
    {SDLK_KP_6, vk::Numpad0 + 6, false},
    {SDLK_KP_7, vk::Numpad0 + 7, false},
    {SDLK_KP_8, vk::Numpad0 + 8, false},
    {SDLK_KP_9, vk::Numpad0 + 9, false},
    {SDLK_KP_MULTIPLY, vk::Multiply, false},
    {SDLK_KP_PLUS, vk::Add, false},
    {SDLK_KP_COMMA, vk::Separator, false},
    {SDLK_KP_MINUS, vk::Subtract, false},
    {SDLK_KP_PERIOD, vk::Decimal, false},
    {SDLK_KP_DIVIDE, vk::Divide, true},
    {SDLK_KP_ENTER, vk::Return, true},
    {SDLK_SEMICOLON, vk::Semicolon, false},
    {SDLK_EQUALS, vk::Plus, false},
    {SDLK_PLUS, vk::Plus, false},
    {SDLK_COMMA, vk::Comma, false},
    {SDLK_MINUS, vk::Minus, false},
    {SDLK_PERIOD, vk::Period, false},
    {SDLK_SLASH, vk::Slash, false},
    {SDLK_BACKQUOTE, vk::Grave, false},
    {SDLK_LEFTBRACKET, vk::LeftBracket, false},
    {SDLK_BACKSLASH, vk::Backslash, false},
    {SDLK_RIGHTBRACKET, vk::RightBracket, false},
    {SDLK_QUOTE, vk::Quote, false},
};

// Layout-dependent keys by their position on a US keyboard.
struct ScancodeEntry {
    SDL_Scancode scancode;
    int32_t key;
};

// Read only when neither the runs nor kNamedKeys match the key code, as with characters of non-US
// layouts.
constexpr ScancodeEntry kPositionKeys[] = {
    {SDL_SCANCODE_SEMICOLON, vk::Semicolon}, {SDL_SCANCODE_EQUALS, vk::Plus},
    {SDL_SCANCODE_COMMA, vk::Comma},         {SDL_SCANCODE_MINUS, vk::Minus},
    {SDL_SCANCODE_PERIOD, vk::Period},       {SDL_SCANCODE_SLASH, vk::Slash},
    {SDL_SCANCODE_GRAVE, vk::Grave},         {SDL_SCANCODE_LEFTBRACKET, vk::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, vk::Backslash}, {SDL_SCANCODE_RIGHTBRACKET, vk::RightBracket},
    {SDL_SCANCODE_APOSTROPHE, vk::Quote},
};

// Both ends inclusive.
bool InRange(int32_t value, int32_t first, int32_t last) {
    return value >= first && value <= last;
}

// Letters, digits and function keys, which come in runs.
int32_t MapRuns(int32_t keycode) {
    // SDL's letter codes are lower case, while virtual keys are upper-case ASCII: SDLK_c gives 'A'
    // + 2 = 'C'.
    if (InRange(keycode, SDLK_a, SDLK_z)) return 'A' + (keycode - SDLK_a);
    if (InRange(keycode, SDLK_0, SDLK_9)) return keycode;
    if (InRange(keycode, SDLK_F1, SDLK_F12)) return vk::F1 + (keycode - SDLK_F1);
    // F13 follows F12 at vk::F1 + 12 = 124, so F24 lands on 124 + 11 = 135, vk::F24.
    if (InRange(keycode, SDLK_F13, SDLK_F24)) return vk::F1 + 12 + (keycode - SDLK_F13);
    // 0 tells MapSdlKey that no run matched.
    return 0;
}

int32_t MapPosition(int32_t scancode) {
    if (InRange(scancode, SDL_SCANCODE_A, SDL_SCANCODE_Z)) return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL_SCANCODE_0 comes after 9 rather than before 1, so it is checked on its own.
    if (InRange(scancode, SDL_SCANCODE_1, SDL_SCANCODE_9)) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    for (const ScancodeEntry& entry : kPositionKeys)
        if (entry.scancode == scancode) return entry.key;
    return 0;
}

} // namespace

// Key code before scancode, so a remapped layout yields the key printed on the key cap; the
// scancode fallback never reports an extended key.
VirtualKey MapSdlKey(int32_t keycode, int32_t scancode) {
    if (const int32_t key = MapRuns(keycode)) return {key, false};
    for (const KeyEntry& entry : kNamedKeys)
        if (entry.keycode == keycode) return {entry.key, entry.extended};
    return {MapPosition(scancode), false};
}

} // namespace platform
