#pragma once
// The mouse cursor's picture.

#include <cstdint>

namespace platform {

// Makes a colour cursor from 32-bit pixels (blue, green, red, alpha bytes;
// rows top to bottom, tightly packed) and shows it in place of the current
// one. False, with the cursor unchanged, when the window system has no
// cursors (as the offscreen driver) or the image is empty.
bool SetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotX,
                    int32_t hotY);
// Back to the system's arrow.
void SetArrowCursor();

} // namespace platform
