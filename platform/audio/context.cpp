#include "platform/audio/context.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace platform::audio {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft and the ALSA library under it write their complaints to the
// terminal: a machine without a sound card gets a screenful of them. What
// matters reaches our log; whoever sets ALSOFT_LOGLEVEL gets the libraries'
// own words back. Runs before the first call into OpenAL, which reads the
// level once.
void QuietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* level = std::getenv("ALSOFT_LOGLEVEL");
        if (level && *level) return;
        setenv("ALSOFT_LOGLEVEL", "0", 1);
        // ALSA is there when OpenAL was linked against it; without it, there is nothing to quiet.
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (!alsa) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto setHandler =
                reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            setHandler(IgnoreAlsaError);
        dlclose(alsa);
    });
}

} // namespace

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

ALCdevice* OpenOutputDevice(const char* name, Result* result) {
    QuietLibraries();
    ALCdevice* device = alcOpenDevice(name);
    if (!device) *result = kNoDevice;
    return device;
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
    QuietLibraries();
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
