#include "platform/audio/context.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

namespace platform::audio {

Context::~Context() {
    if (context) {
        if (alcGetThreadContext() == context) alcSetThreadContext(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

Result DeviceFailure(ALCdevice* device) {
    const ALCenum error = alcGetError(device);
    return kDeviceError | static_cast<Result>(error != ALC_NO_ERROR ? error : ALC_INVALID_DEVICE);
}

std::shared_ptr<Context> MakeContext(ALCdevice* device, const ALCint* attributes, Result* result) {
    auto context = std::make_shared<Context>();
    context->device = device;
    if (!alcIsExtensionPresent(device, "ALC_EXT_thread_local_context")) {
        // Without thread-local contexts we could only act process-wide.
        *result = kDeviceError | ALC_INVALID_DEVICE;
        return nullptr;
    }
    context->context = alcCreateContext(device, attributes);
    if (!context->context) {
        *result = DeviceFailure(device);
        return nullptr;
    }
    *result = kOk;
    return context;
}

std::shared_ptr<Context> MakeLoopbackContext(int32_t sampleRate, Result* result) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) {
        *result = DeviceFailure(nullptr);
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    return MakeContext(device, attributes, result);
}

ContextScope::ContextScope(ALCcontext* context) : m_previous(alcGetThreadContext()) {
    alcSetThreadContext(context);
}

ContextScope::~ContextScope() {
    alcSetThreadContext(m_previous);
}

} // namespace platform::audio
