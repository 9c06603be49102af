#pragma once
// The platform's millisecond timer as the engine reads it.

#include <cstdint>

namespace KS50 {

// Unsigned milliseconds; wraps, so subtract readings in unsigned arithmetic.
// For now the plain monotonic timer: the platform facade takes this over to
// count from its own start and to leave out the time a host kept the game paused.
uint32_t GetTimer();

} // namespace KS50
