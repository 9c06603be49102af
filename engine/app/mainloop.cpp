#include "mainloop.h"

#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/app/startupstages.h"
#include "engine/base/log.h"
#include "platform/frame/framelayer.h"

namespace KS50 {

namespace {

int32_t g_exitCode = 0;

// One pass: ends after a rendered frame, or after a message other than a timer.
// False once the quit message has been taken.
bool RunPass(platform::FrameLayer& frame) {
    platform::Message message;
    for (int32_t counter = 0;; ++counter) {
        if (counter > 1) {
            frame.RenderFrame();
            return true;
        }
        DrainEventQueue();
        if (!frame.PeekMessage(message, true)) {
            frame.RenderFrame();
            return true;
        }
        if (message.type == platform::MessageType::Quit) {
            g_exitCode = message.exitCode;
            return false;
        }
        frame.DispatchMessage(message);
        if (message.type != platform::MessageType::Timer) return true;
    }
}

// The engine makes its device earlier; this is the frame layer's own fallback.
// A run that can have no window or no device ends with -1; the platform has
// logged why.
void MakeDefaultDevice(platform::FrameLayer& frame) {
    if (frame.HasDevice()) return;
    if (frame.HasWindow() || frame.CreateMainWindow("", platform::DefaultWindowPosition,
                                                    platform::DefaultWindowPosition)) {
        if (frame.CreateDevice(platform::DeviceSettings())) return;
        WriteLog("RunMainLoop: no device could be created; ending with -1");
    } else {
        WriteLog("RunMainLoop: no window could be created; ending with -1");
    }
    frame.PostQuitMessage(-1);
}

bool QuitWaiting(platform::FrameLayer& frame) {
    platform::Message message;
    return frame.PeekMessage(message, false) && message.type == platform::MessageType::Quit;
}

} // namespace

void DrainEventQueue() {
    if (TPlatform* platform = TPlatform::Instance()) platform->GetPlatformData()->DispatchEvents();
}

int32_t RunMainLoop() {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    // A failed screen mode has asked to quit already.
    if (!QuitWaiting(frame)) MakeDefaultDevice(frame);
    platform::Message message;
    frame.PeekMessage(message, false);
    if (!RunPass(frame)) return g_exitCode;
    LogStartupStage("first frame shown");
    while (RunPass(frame)) {
    }
    return g_exitCode;
}

int32_t LastExitCode() {
    return g_exitCode;
}

} // namespace KS50
