#pragma once
// The main loop over the frame layer's messages.

#include <cstdint>

namespace KS50 {

// Delivers the engine's queued events when the platform exists.
void DrainEventQueue();
// Runs until a quit message arrives and returns its exit code. A frame is
// rendered whenever no message waits, and after two timer messages in a row.
int32_t RunMainLoop();
// The exit code of the last quit message (0 before one arrived).
int32_t LastExitCode();

} // namespace KS50
