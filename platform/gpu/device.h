#pragma once
// The rendering device: calls on the current OpenGL context of the main thread.
// Rows and positions use a top-left origin, as the engine does.

#include <cstdint>

namespace platform::gpu {

// Clears the colour buffer (and depth to 1.0).
void Clear(float red, float green, float blue, float alpha);
// Reads a rectangle of the back buffer (of `surfaceHeight` rows) as red,
// green, blue, alpha bytes, rows from the top; false without a context or for
// an empty rectangle.
bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t surfaceHeight,
                uint8_t* rgba);

} // namespace platform::gpu
