#pragma once
// The platform's millisecond timer as the engine reads it.

#include <cstdint>

namespace KS50 {

// Milliseconds since the platform started counting (see StartTimer), less the
// time a host kept the game paused. Unsigned and wrapping: subtract readings
// in unsigned arithmetic.
uint32_t GetTimer();
// Starts counting from now; the platform data does this when it is made.
// Returns the underlying reading it counts from.
uint32_t StartTimer();
// Leaves a host's break out of the count.
void AddPausedTime(uint32_t milliseconds);

} // namespace KS50
