#include "platform/audio/alcontext.h"

#include <atomic>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/context.h"

namespace platform::audio {

namespace {

std::atomic<int32_t> g_loopbackRate{0};

// A current context reports each error once; the bound only guards a library
// that keeps reporting one, so that clearing them can never hang.
constexpr int kMaxErrorsCleared = 8;

void ClearErrors() {
    for (int n = 0; n < kMaxErrorsCleared && alGetError() != AL_NO_ERROR; ++n) {
    }
}

// Runs one OpenAL call with the context current on this thread and clears
// what it leaves behind.
template <typename Step> void Call(const Context& context, Step step) {
    ContextScope scope(context.context);
    step();
    ClearErrors();
}

std::shared_ptr<Context> OpenDevice(const char* deviceName, int32_t loopbackRate, Result* result) {
    if (loopbackRate) return MakeLoopbackContext(loopbackRate, result);
    ALCdevice* device = OpenOutputDevice(deviceName, result);
    if (!device) return nullptr;
    return MakeContext(device, nullptr, result);
}

} // namespace

std::unique_ptr<AlContext> AlContext::Open(const char* deviceName, Result* result) {
    const int32_t loopbackRate = g_loopbackRate.load();
    std::shared_ptr<Context> context = OpenDevice(deviceName, loopbackRate, result);
    if (!context) return nullptr;
    std::unique_ptr<AlContext> opened(new AlContext(std::move(context), loopbackRate != 0));
    Call(*opened->m_context, [] { alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f); });
    return opened;
}

void AlContext::RequestLoopback(int32_t sampleRate) {
    g_loopbackRate = sampleRate > 0 ? sampleRate : 0;
}

AlContext::AlContext(std::shared_ptr<Context> context, bool loopback)
    : m_context(std::move(context)), m_loopback(loopback) {}

AlContext::~AlContext() = default;

bool AlContext::Render(float* out, int32_t frames) {
    if (!m_loopback) return false;
    alcRenderSamplesSOFT(m_context->device, out, frames);
    return true;
}

uint32_t AlContext::GenBuffer() {
    ALuint buffer = 0;
    Call(*m_context, [&] { alGenBuffers(1, &buffer); });
    return buffer;
}

void AlContext::DeleteBuffer(uint32_t buffer) {
    Call(*m_context, [&] { alDeleteBuffers(1, &buffer); });
}

void AlContext::BufferData(uint32_t buffer, int32_t channels, const void* pcm, uint32_t bytes,
                           int32_t sampleRate) {
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    Call(*m_context,
         [&] { alBufferData(buffer, format, pcm, static_cast<ALsizei>(bytes), sampleRate); });
}

uint32_t AlContext::GenSource() {
    ALuint source = 0;
    Call(*m_context, [&] { alGenSources(1, &source); });
    return source;
}

void AlContext::DeleteSource(uint32_t source) {
    Call(*m_context, [&] { alDeleteSources(1, &source); });
}

bool AlContext::IsSource(uint32_t source) {
    ALboolean is = AL_FALSE;
    Call(*m_context, [&] { is = alIsSource(source); });
    return is == AL_TRUE;
}

void AlContext::SetPosition(uint32_t source, float x, float y, float z) {
    Call(*m_context, [&] { alSource3f(source, AL_POSITION, x, y, z); });
}

void AlContext::SetBuffer(uint32_t source, uint32_t buffer) {
    Call(*m_context, [&] { alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer)); });
}

void AlContext::SetGain(uint32_t source, float gain) {
    Call(*m_context, [&] { alSourcef(source, AL_GAIN, gain); });
}

void AlContext::SetLooping(uint32_t source, bool looping) {
    Call(*m_context, [&] { alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE); });
}

void AlContext::Play(uint32_t source) {
    Call(*m_context, [&] { alSourcePlay(source); });
}

void AlContext::Pause(uint32_t source) {
    Call(*m_context, [&] { alSourcePause(source); });
}

void AlContext::Stop(uint32_t source) {
    Call(*m_context, [&] { alSourceStop(source); });
}

void AlContext::Rewind(uint32_t source) {
    Call(*m_context, [&] { alSourceRewind(source); });
}

void AlContext::QueueBuffers(uint32_t source, int32_t count, const uint32_t* buffers) {
    Call(*m_context, [&] { alSourceQueueBuffers(source, count, buffers); });
}

uint32_t AlContext::UnqueueBuffer(uint32_t source) {
    ALuint buffer = 0;
    Call(*m_context, [&] { alSourceUnqueueBuffers(source, 1, &buffer); });
    return buffer;
}

int32_t AlContext::BuffersProcessed(uint32_t source) {
    ALint processed = 0;
    Call(*m_context, [&] { alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed); });
    return processed;
}

SourceState AlContext::State(uint32_t source) {
    ALint state = AL_INITIAL;
    Call(*m_context, [&] { alGetSourcei(source, AL_SOURCE_STATE, &state); });
    switch (state) {
    case AL_PLAYING:
        return SourceState::Playing;
    case AL_PAUSED:
        return SourceState::Paused;
    case AL_STOPPED:
        return SourceState::Stopped;
    default:
        return SourceState::Initial;
    }
}

} // namespace platform::audio
