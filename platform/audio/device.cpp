#include "platform/audio/device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/context.h"
#include "platform/audio/voice.h"

namespace platform::audio {

namespace {

constexpr ALCint kMixRate = 44100;

ALenum PcmFormat(int32_t channels) {
    if (channels == 1) return AL_FORMAT_MONO16;
    if (channels == 2) return AL_FORMAT_STEREO16;
    return AL_NONE;
}

// Plays the voice as it stands: no distance, no panning of stereo data.
void SetUpSource(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
}

} // namespace

// ---- Device

std::unique_ptr<Device> Device::OpenDefault(Result* result) {
    ALCdevice* device = OpenOutputDevice(nullptr, result);
    if (!device) return nullptr;
    const ALCint attributes[] = {ALC_FREQUENCY, kMixRate, 0};
    std::shared_ptr<Context> context = MakeContext(device, attributes, result);
    if (!context) return nullptr;
    return std::unique_ptr<Device>(new Device(std::move(context), false));
}

std::unique_ptr<Device> Device::OpenLoopback(int32_t sampleRate, Result* result) {
    std::shared_ptr<Context> context = MakeLoopbackContext(sampleRate, result);
    if (!context) return nullptr;
    return std::unique_ptr<Device>(new Device(std::move(context), true));
}

Device::Device(std::shared_ptr<Context> context, bool loopback)
    : m_context(std::move(context)), m_loopback(loopback) {}

Device::~Device() = default;

bool Device::Render(float* out, int32_t frames) {
    if (!m_loopback) return false;
    alcRenderSamplesSOFT(m_context->device, out, frames);
    return true;
}

std::unique_ptr<Voice> Device::CreateVoice(int32_t channels, int32_t sampleRate, uint32_t halfBytes,
                                           Result* result) {
    const ALenum format = PcmFormat(channels);
    const ALsizei frameBytes = channels * 2;
    if (format == AL_NONE || sampleRate <= 0 || halfBytes == 0 || halfBytes % frameBytes != 0) {
        *result = AL_INVALID_VALUE;
        return nullptr;
    }
    ContextScope scope(m_context->context);
    alGetError();
    ALuint source = 0;
    ALuint buffers[2] = {0, 0};
    alGenSources(1, &source);
    if ((*result = alGetError()) != AL_NO_ERROR) return nullptr;
    alGenBuffers(2, buffers);
    if ((*result = alGetError()) != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return nullptr;
    }
    SetUpSource(source);
    alGetError(); // direct channels are a nicety: a refusal is no failure
    return std::make_unique<Voice>(m_context, source, buffers, format, sampleRate);
}

} // namespace platform::audio
