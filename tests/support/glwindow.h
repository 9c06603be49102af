#pragma once
// The main window with a real GL context, for tests that draw.

#include <cstdint>

namespace testsupport {

// Keeps Mesa loaded (see gldriver.h), then opens the frame layer's window and
// a device with this back-buffer size; false when either cannot be made.
bool OpenGlWindow(const char* title, int32_t width, int32_t height);

} // namespace testsupport
