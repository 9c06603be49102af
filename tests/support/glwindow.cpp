/*
 * Keeps Mesa loaded, opens the main window at the default position, then makes a GL device with
 * the asked back-buffer size; it stops at the first step that fails.
 */
#include "tests/support/glwindow.h"

#include "platform/frame/framelayer.h"
#include "tests/support/gldriver.h"

namespace testsupport {

bool OpenGlWindow(const char* title, int32_t width, int32_t height) {
    KeepGlDriverLoaded();
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    if (!frame.CreateMainWindow(title, platform::DefaultWindowPosition,
                                platform::DefaultWindowPosition))
        return false;
    platform::DeviceSettings settings;
    settings.backBufferWidth = width;
    settings.backBufferHeight = height;
    return frame.CreateDevice(settings);
}

} // namespace testsupport
