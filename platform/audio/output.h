#pragma once
// The process's sound output: one device with one context, which the engine's
// sound device (device.h) and the game's context (alcontext.h) share, so that
// the process mixes its sound once. It closes when the last of them lets go.

#include <cstdint>

namespace platform::audio {

// While a rate is set, the shared output opens as a loopback device that mixes
// at that rate, and only when asked to render (tests); 0 goes back to the
// default device. An output already open stays as it is.
void RequestLoopback(int32_t sampleRate);

} // namespace platform::audio
