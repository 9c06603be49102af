#pragma once
// Inside this layer only: the OpenAL device and context that a sound device
// owns, and the scope that makes the context current on the calling thread.

#include <AL/alc.h>

#include <cstdint>
#include <memory>

#include "platform/audio/errors.h"

namespace platform::audio {

// Closes the context and the device when the last owner lets go.
struct Context {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    Context() = default;
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

// Opens the named output device (null: the default one); null, with kNoDevice
// in *result, when none opens.
ALCdevice* OpenOutputDevice(const char* name, Result* result);
// Wraps an open device in a context of its own made with the attributes;
// null (device closed) and the code in *result on failure.
std::shared_ptr<Context> MakeContext(ALCdevice* device, const ALCint* attributes, Result* result);
// A loopback device mixing stereo floats at the rate, without limiter or
// HRTF, in a context of its own; null and the code in *result on failure.
std::shared_ptr<Context> MakeLoopbackContext(int32_t sampleRate, Result* result);
// The device's error, or "no such device" when it reports none.
Result DeviceFailure(ALCdevice* device);

// Makes the context current on this thread alone for the scope and puts back
// whatever this thread had before, so that another OpenAL user of the process
// (with its own context) is never acted on by us, nor we by it.
class ContextScope {
public:
    explicit ContextScope(ALCcontext* context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ALCcontext* m_previous;
};

} // namespace platform::audio
