#pragma once
// Result codes of the sound device and its voices, and their texts.

#include <cstdint>

namespace platform::audio {

// 0 for success, else the library's error number; device errors carry
// kDeviceError on top, because the two numberings overlap.
using Result = uint32_t;

constexpr Result kOk = 0;
constexpr Result kDeviceError = 0x10000;

// The library's words for a code; a fixed text for unknown codes.
const char* ErrorText(Result result);

} // namespace platform::audio
