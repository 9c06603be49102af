#include "platform/audio/voice.h"

#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/context.h"

namespace platform::audio {

namespace {

constexpr int32_t kSilence = -10000;

// Runs an OpenAL step with the voice's context current on this thread; the
// code of the first error, or a device error once the device is gone.
template <typename Step> Result WithContext(const std::weak_ptr<Context>& weak, Step step) {
    const std::shared_ptr<Context> context = weak.lock();
    if (!context) return kDeviceError | static_cast<Result>(ALC_INVALID_CONTEXT);
    ContextScope scope(*context->output);
    alGetError();
    step();
    return static_cast<Result>(alGetError());
}

} // namespace

Voice::Voice(std::weak_ptr<Context> context, uint32_t source, const uint32_t buffers[2],
             int32_t format, int32_t sampleRate)
    : m_context(std::move(context)), m_source(source), m_buffers{buffers[0], buffers[1]},
      m_format(format), m_sampleRate(sampleRate) {}

Voice::~Voice() {
    const std::shared_ptr<Context> context = m_context.lock();
    if (!context) return; // the device took the source and its halves with it
    ContextScope scope(*context->output);
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    DeleteSource(*context, m_source);
    DeleteBuffers(*context, 2, m_buffers);
}

int32_t Voice::TakeFreeHalf() {
    // Halves not queued come first, so that the two always take turns.
    for (int32_t half = 1; half <= 2; ++half)
        if (!m_queued[half - 1]) return half;
    int32_t taken = 0;
    WithContext(m_context, [this, &taken] { taken = UnqueuePlayedHalf(); });
    return taken;
}

Result Voice::FillHalf(int32_t half, const void* data, uint32_t bytes) {
    if (half < 1 || half > 2 || m_queued[half - 1]) return AL_INVALID_OPERATION;
    ALuint buffer = m_buffers[half - 1];
    const Result result = WithContext(m_context, [&] {
        ForgetPlayedHalves();
        alBufferData(buffer, m_format, data, static_cast<ALsizei>(bytes), m_sampleRate);
        if (alGetError() == AL_NO_ERROR) alSourceQueueBuffers(m_source, 1, &buffer);
    });
    if (result == kOk) m_queued[half - 1] = true;
    return result;
}

Result Voice::Play() {
    return WithContext(m_context, [this] {
        ALint state = AL_INITIAL;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(m_source);
    });
}

int32_t Voice::UnqueuePlayedHalf() {
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0) return 0;
    ALuint buffer = 0;
    alSourceUnqueueBuffers(m_source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const int32_t half = buffer == m_buffers[0] ? 1 : 2;
    m_queued[half - 1] = false;
    return half;
}

void Voice::ForgetPlayedHalves() {
    ALint state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return;
    // A source that ran dry has played all it holds; Play would start over
    // from its first half. Empty it, and rewind it so that it counts the
    // halves queued from now on as unplayed.
    alSourcei(m_source, AL_BUFFER, 0);
    alSourceRewind(m_source);
    m_queued[0] = m_queued[1] = false;
}

Result Voice::Pause() {
    return WithContext(m_context, [this] { alSourcePause(m_source); });
}

Result Voice::Reset() {
    const Result result = WithContext(m_context, [this] {
        alSourceStop(m_source);
        ForgetPlayedHalves();
    });
    return result;
}

Result Voice::SetAttenuation(int32_t hundredthsOfDecibel) {
    const float gain = hundredthsOfDecibel <= kSilence
                           ? 0.0f
                           : std::pow(10.0f, static_cast<float>(hundredthsOfDecibel) / 2000.0f);
    return WithContext(m_context, [this, gain] { alSourcef(m_source, AL_GAIN, gain); });
}

} // namespace platform::audio
