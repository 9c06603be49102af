#pragma once
// The device events the frame layer raises through the platform data, with
// the numbers the engine gives them.

#include <cstdint>

namespace KS50 {

enum class TDeviceEvent : int32_t {
    ResetFinished = 0, // every resource is restored
    Reset = 1,         // the device has just been reset
    Created = 2,
    Destroyed = 3, // raised by the frame layer's device-destroyed callback
    Lost = 4,      // raised by its device-lost callback, before a reset or a destroy
};

} // namespace KS50
