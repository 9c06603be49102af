#pragma once
// The engine's run entry: owns the whole life of the process after the
// settings file has been read.

#include <cstdint>

#include "engine/app/platformdata.h"
#include "platform/frame/framelayer.h"

namespace KS50 {

// Builds the platform, calls the game's init, runs the frame loop, calls the
// game's shutdown and tears the platform down; returns the exit code.
int32_t qxRun(const char* commandLine, int32_t showCommand, TInitFunction init,
              TEventFunction event, TRenderFunction render, TUpdateFunction update,
              TShutdownFunction shutdown, bool allowMultiple);

// Lets a "qxHarness.dll" beside the program rewrite the command line; its
// answer, or 0 when there is no such module or export.
int32_t LoadTestHook(const char** commandLine);
// Seeds the C-style generator, then makes the platform data.
TPlatformData* CreatePlatformData(const char* commandLine, int32_t showCommand, bool allowMultiple);
// The engine's frame-layer callbacks over the platform data.
platform::FrameCallbacks FrameCallbacksFor(TPlatformData& data);
// Every "options=" pair of the command line as a setting.
void ApplyOptionPairs(const char* commandLine);
// The code after "--cheat" and its separator, as "cheatcode".
void ApplyCheatCode(const char* commandLine);

} // namespace KS50
