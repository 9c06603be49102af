#pragma once
// SDL's start and stop for the frame layer. SDL starts lazily on first use;
// the event queue stays up for the whole process, video comes and
// goes with the main window.

#include <cstdint>

namespace platform {

// Starts SDL's event queue; false when SDL cannot start at all.
bool StartSdlEvents();
// Starts the video subsystem too; false when there is no usable display.
bool StartSdlVideo();
// Whether video runs, started by us or by another part of the program.
bool IsSdlVideoStarted();
// Stops the video subsystem if StartSdlVideo started it.
void StopSdlVideo();

// Event numbers of our own SDL events (valid after StartSdlEvents).
uint32_t UserEventType();

} // namespace platform
