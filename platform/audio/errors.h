#pragma once
// Result codes of the sound device and its voices, and their texts.

#include <cstdint>

namespace platform::audio {

// 0 for success, else the library's error number; device errors carry
// kDeviceError on top, because the two numberings overlap.
using Result = uint32_t;

constexpr Result kOk = 0;
constexpr Result kDeviceError = 0x10000;
// No output device opened: there is none, or no backend of the library
// reaches one. The library's own code says nothing true here (ALSA without a
// sound card reports that memory ran out).
constexpr Result kNoDevice = 0x20000;

// The library's words for a code; a fixed text for unknown codes.
const char* ErrorText(Result result);

} // namespace platform::audio
