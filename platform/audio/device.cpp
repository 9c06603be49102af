/*
 * Opens the engine's sound device over either the process's shared output or a loopback output of
 * its own, and makes voices on it. Each device holds one Context; CreateVoice checks the format
 * first, then under a ContextScope makes one source and two buffers, which are noted on that
 * Context's lists, and hands them to a Voice. The Voice keeps only a weak reference, so a device
 * that goes frees every source and buffer left on its lists.
 */
#include "platform/audio/device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/context.h"
#include "platform/audio/voice.h"

namespace platform::audio {

namespace {

// Any channel count but 1 or 2 gives AL_NONE, which CreateVoice refuses.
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
    return Holding(ShareOutput(result));
}

std::unique_ptr<Device> Device::OpenLoopback(int32_t sampleRate, Result* result) {
    return Holding(OpenLoopbackOutput(sampleRate, result));
}

// A null context means the open failed and has already written its code to *result.
std::unique_ptr<Device> Device::Holding(std::shared_ptr<Context> context) {
    return context ? std::unique_ptr<Device>(new Device(std::move(context))) : nullptr;
}

Device::Device(std::shared_ptr<Context> context) : m_context(std::move(context)) {}

Device::~Device() = default;

bool Device::Render(float* out, int32_t frames) {
    return RenderOutput(*m_context->output, out, frames);
}

std::unique_ptr<Voice> Device::CreateVoice(int32_t channels, int32_t sampleRate, uint32_t halfBytes,
                                           Result* result) {
    const ALenum format = PcmFormat(channels);
    const ALsizei frameBytes = channels * 2;
    // Each half must hold whole frames: in stereo a frame is 4 bytes, so 4408 passes and 4410 is
    // refused.
    if (format == AL_NONE || sampleRate <= 0 || halfBytes == 0 || halfBytes % frameBytes != 0) {
        *result = AL_INVALID_VALUE;
        return nullptr;
    }
    ContextScope scope(*m_context->output);
    // Clears errors left by earlier calls, so the read that follows reports only NewSource.
    alGetError();
    const ALuint source = NewSource(*m_context);
    if ((*result = alGetError()) != AL_NO_ERROR) return nullptr;
    ALuint buffers[2] = {0, 0};
    NewBuffers(*m_context, 2, buffers);
    if ((*result = alGetError()) != AL_NO_ERROR) {
        // Without this, the source would stay on the context's list with no voice to free it.
        DeleteSource(*m_context, source);
        return nullptr;
    }
    SetUpSource(source);
    alGetError(); // direct channels are a nicety: a refusal is no failure
    return std::make_unique<Voice>(m_context, source, buffers, format, sampleRate);
}

} // namespace platform::audio
