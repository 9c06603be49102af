/*
 * Turns a Result into text. kOk and kNoDevice have fixed texts. A code carrying kDeviceError is
 * looked up among the ALC errors with that flag masked off, and anything else among the AL errors.
 */
#include "platform/audio/errors.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform::audio {

namespace {

const char* SourceErrorText(Result result) {
    switch (result) {
    case AL_INVALID_NAME:
        return "AL_INVALID_NAME: a bad source or buffer name";
    case AL_INVALID_ENUM:
        return "AL_INVALID_ENUM: an unknown parameter";
    case AL_INVALID_VALUE:
        return "AL_INVALID_VALUE: a value out of range";
    case AL_INVALID_OPERATION:
        return "AL_INVALID_OPERATION: not allowed in this state";
    case AL_OUT_OF_MEMORY:
        return "AL_OUT_OF_MEMORY: out of memory";
    default:
        return "Unknown error";
    }
}

const char* DeviceErrorText(Result result) {
    switch (result) {
    case ALC_INVALID_DEVICE:
        return "ALC_INVALID_DEVICE: no such device";
    case ALC_INVALID_CONTEXT:
        return "ALC_INVALID_CONTEXT: a bad context";
    case ALC_INVALID_ENUM:
        return "ALC_INVALID_ENUM: an unknown parameter";
    case ALC_INVALID_VALUE:
        return "ALC_INVALID_VALUE: a value out of range";
    case ALC_OUT_OF_MEMORY:
        return "ALC_OUT_OF_MEMORY: out of memory";
    default:
        return "Unknown device error";
    }
}

} // namespace

const char* ErrorText(Result result) {
    if (result == kOk) return "No error";
    // This test must come before the flag test: kNoDevice lacks the kDeviceError bit, so otherwise
    // it would fall through to the AL table.
    if (result == kNoDevice) return "No sound device";
    // For example, DeviceFailure's kDeviceError | ALC_INVALID_DEVICE is masked back to
    // ALC_INVALID_DEVICE.
    if (result & kDeviceError) return DeviceErrorText(result & ~kDeviceError);
    return SourceErrorText(result);
}

} // namespace platform::audio
