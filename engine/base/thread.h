#pragma once
// Thread numbers: the main thread is 0, each engine thread numbers itself on
// entry; a thread that was never numbered reads 0.

#include <cstdint>

namespace KS50 {

// Gives the calling thread the next number and returns it.
int32_t NumberThread();
int32_t GetThreadNumber();

} // namespace KS50
