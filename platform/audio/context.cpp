#include "platform/audio/context.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include "platform/audio/output.h"

namespace platform::audio {

namespace {

constexpr ALCint kMixRate = 44100;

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

// Opens the named output device (null: the default one); null, with kNoDevice
// in *result, when none opens.
ALCdevice* OpenOutputDevice(const char* name, Result* result) {
    QuietLibraries();
    ALCdevice* device = alcOpenDevice(name);
    if (!device) *result = kNoDevice;
    return device;
}

std::atomic<int32_t> g_loopbackRate{0};
// The shared output while a user holds it, and the loopback rate it was opened
// for: a test that asks for another kind gets a new one.
std::mutex g_sharedMutex;
std::weak_ptr<Output> g_shared;
int32_t g_sharedLoopbackRate = 0;

// Wraps an open device in its one context, made with the attributes; null
// (device closed) and the code in *result on failure.
std::shared_ptr<Output> MakeOutput(ALCdevice* device, const ALCint* attributes,
                                   int32_t loopbackRate, Result* result) {
    auto output = std::make_shared<Output>();
    output->device = device;
    output->loopbackRate = loopbackRate;
    if (!alcIsExtensionPresent(device, "ALC_EXT_thread_local_context")) {
        // Without thread-local contexts we could only act process-wide.
        *result = kDeviceError | ALC_INVALID_DEVICE;
        return nullptr;
    }
    output->context = alcCreateContext(device, attributes);
    if (!output->context) {
        *result = DeviceFailure(device);
        return nullptr;
    }
    *result = kOk;
    return output;
}

// Stereo floats at the rate, without limiter or HRTF.
std::shared_ptr<Output> MakeLoopbackOutput(int32_t sampleRate, Result* result) {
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
    return MakeOutput(device, attributes, sampleRate, result);
}

std::shared_ptr<Output> MakeDefaultOutput(Result* result) {
    ALCdevice* device = OpenOutputDevice(nullptr, result);
    if (!device) return nullptr;
    const ALCint attributes[] = {ALC_FREQUENCY, kMixRate, 0};
    return MakeOutput(device, attributes, 0, result);
}

std::shared_ptr<Context> Hold(std::shared_ptr<Output> output) {
    return output ? std::make_shared<Context>(std::move(output)) : nullptr;
}

void Forget(std::vector<ALuint>& names, ALuint name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

} // namespace

void RequestLoopback(int32_t sampleRate) {
    g_loopbackRate = sampleRate > 0 ? sampleRate : 0;
}

bool LoopbackRequested() {
    return g_loopbackRate.load() != 0;
}

Output::~Output() {
    if (context) {
        if (alcGetThreadContext() == context) alcSetThreadContext(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

Context::~Context() {
    if (sources.empty() && buffers.empty()) return;
    ContextScope scope(*output);
    // Deleting a source stops it and lets go of its buffers.
    alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    alGetError();
}

std::shared_ptr<Context> ShareOutput(Result* result) {
    const int32_t loopbackRate = g_loopbackRate.load();
    const std::lock_guard lock(g_sharedMutex);
    std::shared_ptr<Output> output = g_shared.lock();
    if (!output || g_sharedLoopbackRate != loopbackRate) {
        output =
            loopbackRate ? MakeLoopbackOutput(loopbackRate, result) : MakeDefaultOutput(result);
        if (!output) return nullptr;
        g_shared = output;
        g_sharedLoopbackRate = loopbackRate;
    }
    *result = kOk;
    return Hold(std::move(output));
}

std::shared_ptr<Context> OpenNamedOutput(const char* deviceName, Result* result) {
    ALCdevice* device = OpenOutputDevice(deviceName, result);
    if (!device) return nullptr;
    return Hold(MakeOutput(device, nullptr, 0, result));
}

std::shared_ptr<Context> OpenLoopbackOutput(int32_t sampleRate, Result* result) {
    return Hold(MakeLoopbackOutput(sampleRate, result));
}

bool RenderOutput(Output& output, float* out, int32_t frames) {
    if (!output.loopbackRate) return false;
    alcRenderSamplesSOFT(output.device, out, frames);
    return true;
}

Result DeviceFailure(ALCdevice* device) {
    const ALCenum error = alcGetError(device);
    return kDeviceError | static_cast<Result>(error != ALC_NO_ERROR ? error : ALC_INVALID_DEVICE);
}

ALuint NewSource(Context& user) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (source) user.sources.push_back(source);
    return source;
}

void DeleteSource(Context& user, ALuint source) {
    alDeleteSources(1, &source);
    if (!alIsSource(source)) Forget(user.sources, source);
}

void NewBuffers(Context& user, int32_t count, ALuint* names) {
    std::fill_n(names, count, 0u);
    alGenBuffers(count, names);
    for (int32_t n = 0; n < count; ++n)
        if (names[n]) user.buffers.push_back(names[n]);
}

void DeleteBuffers(Context& user, int32_t count, const ALuint* names) {
    alDeleteBuffers(count, names);
    for (int32_t n = 0; n < count; ++n)
        if (!alIsBuffer(names[n])) Forget(user.buffers, names[n]);
}

ContextScope::ContextScope(Output& output)
    : m_hold(output.lock), m_previous(alcGetThreadContext()) {
    alcSetThreadContext(output.context);
}

ContextScope::~ContextScope() {
    alcSetThreadContext(m_previous);
}

} // namespace platform::audio
