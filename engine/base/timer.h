#pragma once
// The platform's millisecond timer as the engine reads it.

#include <cstdint>

namespace KS50 {

// Milliseconds since the platform started counting (see StartTimer), less the
// time a host kept the game paused. Unsigned and wrapping: subtract readings
// in unsigned arithmetic. It never runs backwards.
uint32_t GetTimer();
// Starts counting from now; the platform data does this when it is made.
// Returns the underlying reading it counts from.
uint32_t StartTimer();
// Leaves a host's break out of the count.
void AddPausedTime(uint32_t milliseconds);
// A host's break: GetTimer stands at its reading until the release, which
// leaves the time held out of the count (through AddPausedTime) and answers
// it. A second hold, or a release without one, does nothing (0).
void HoldTimer();
uint32_t ReleaseTimer();

} // namespace KS50
