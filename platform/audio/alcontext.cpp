/*
 * Wraps an OpenAL context behind plain calls on buffer and source names. Every call runs through
 * Call, which makes the shared context current for its duration and then discards any error it
 * raised. A failing call therefore returns the value its local started with: 0 for names and
 * counts, false for IsSource, Initial for the state. Open picks or shares an output, then places
 * the listener at the origin.
 */
#include "platform/audio/alcontext.h"

#include <AL/al.h>

#include "platform/audio/context.h"

namespace platform::audio {

namespace {

// A current context reports each error once; the bound only guards a library
// that keeps reporting one, so that clearing them can never hang.
constexpr int kMaxErrorsCleared = 8;

void ClearErrors() {
    // The loop body is empty: the condition both reads one error and stops at AL_NO_ERROR or after
    // kMaxErrorsCleared reads.
    for (int n = 0; n < kMaxErrorsCleared && alGetError() != AL_NO_ERROR; ++n) {
    }
}

// Runs one OpenAL call with the context current on this thread and clears
// what it leaves behind.
template <typename Step> void Call(Context& context, Step step) {
    // The scope covers the step and the error clearing after it, so both see the same current
    // context.
    ContextScope scope(*context.output);
    step();
    ClearErrors();
}

} // namespace

std::unique_ptr<AlContext> AlContext::Open(const char* deviceName, Result* result) {
    // A named device is opened only when a name is given and loopback was not requested; otherwise
    // the shared output is used. A null context from either path makes Open answer null.
    std::shared_ptr<Context> context = deviceName && !LoopbackRequested()
                                           ? OpenNamedOutput(deviceName, result)
                                           : ShareOutput(result);
    if (!context) return nullptr;
    std::unique_ptr<AlContext> opened(new AlContext(std::move(context)));
    // Set through Call like every other step, so the listener position lands on this context.
    Call(*opened->m_context, [] { alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f); });
    return opened;
}

AlContext::AlContext(std::shared_ptr<Context> context) : m_context(std::move(context)) {}

AlContext::~AlContext() = default;

bool AlContext::Render(float* out, int32_t frames) {
    return RenderOutput(*m_context->output, out, frames);
}

uint32_t AlContext::GenBuffer() {
    ALuint buffer = 0;
    Call(*m_context, [&] { NewBuffers(*m_context, 1, &buffer); });
    return buffer;
}

void AlContext::DeleteBuffer(uint32_t buffer) {
    const ALuint name = buffer;
    Call(*m_context, [&] { DeleteBuffers(*m_context, 1, &name); });
}

void AlContext::BufferData(uint32_t buffer, int32_t channels, const void* pcm, uint32_t bytes,
                           int32_t sampleRate) {
    // Only 1 means mono; any other channel count is sent as 16-bit stereo, so pcm must hold 16-bit
    // samples.
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    Call(*m_context,
         [&] { alBufferData(buffer, format, pcm, static_cast<ALsizei>(bytes), sampleRate); });
}

uint32_t AlContext::GenSource() {
    ALuint source = 0;
    Call(*m_context, [&] { source = NewSource(*m_context); });
    return source;
}

void AlContext::DeleteSource(uint32_t source) {
    Call(*m_context, [&] { audio::DeleteSource(*m_context, source); });
}

bool AlContext::IsSource(uint32_t source) {
    ALboolean is = AL_FALSE;
    Call(*m_context, [&] { is = alIsSource(source); });
    // True only for AL_TRUE; a failed check leaves AL_FALSE.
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
    // Unqueues one buffer. If none has been processed, the call fails with no effect and 0 is
    // returned.
    Call(*m_context, [&] { alSourceUnqueueBuffers(source, 1, &buffer); });
    return buffer;
}

int32_t AlContext::BuffersProcessed(uint32_t source) {
    ALint processed = 0;
    Call(*m_context, [&] { alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed); });
    return processed;
}

SourceState AlContext::State(uint32_t source) {
    // Starts at AL_INITIAL, so a failed query and any state not listed below both answer Initial.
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
