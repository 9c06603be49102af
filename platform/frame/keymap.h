#pragma once
// SDL key codes to the virtual key numbers of message.h.

#include <cstdint>

namespace platform {

struct VirtualKey {
    int32_t key = 0;       // 0: the key has no virtual key
    bool extended = false; // one of the keys a Windows keyboard reports as extended
};

// Maps by key code first, so that letters, digits and punctuation follow the
// keyboard layout; keys whose code has no entry fall back to their US position.
VirtualKey MapSdlKey(int32_t keycode, int32_t scancode);

} // namespace platform
