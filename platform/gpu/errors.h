#pragma once
// Result codes of the device and their texts.

#include <cstdint>

namespace platform::gpu {

using Result = uint32_t;

constexpr Result kOk = 0;
constexpr Result kErrorInvalidCall = 0x88760001;  // a value or call the device refuses
constexpr Result kErrorInvalidEnum = 0x88760002;  // a state or value the driver does not know
constexpr Result kErrorInvalidValue = 0x88760003; // a number out of the driver's range
constexpr Result kErrorInvalidOperation = 0x88760004;
constexpr Result kErrorNoDevice = 0x88760005; // no context is current on this thread
constexpr Result kErrorStack = 0x88760006;    // the driver's matrix or attribute stack
constexpr Result kErrorOutOfVideoMemory = 0x8876017C;
constexpr Result kErrorDeviceLost = 0x88760868;   // the device must be reset before drawing
constexpr Result kErrorNotAvailable = 0x8876086A; // the pixels are not where this call can reach

// "<name>: <description>" for a code; a fixed text for unknown codes.
const char* ErrorText(Result result);

} // namespace platform::gpu
