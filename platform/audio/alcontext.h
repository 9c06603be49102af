#pragma once
// The game's hold on an OpenAL context, and the buffer and source calls the
// game's sound layer makes, under our names. The default device is the
// process's shared output (output.h), whose context the engine's voices use
// from their own thread. Every call makes the context current on the calling
// thread alone, holds the output for the call and clears the errors it leaves.

#include <cstdint>
#include <memory>

#include "platform/audio/errors.h"

namespace platform::audio {

struct Context;

enum class SourceState { Initial, Playing, Paused, Stopped };

class AlContext {
public:
    // The named device with a context of its own, or for null the shared
    // output; the listener at the origin. Null when it does not open, with
    // the code in *result (ErrorText gives the library's words). While a
    // loopback is requested (output.h), the shared output serves any name.
    static std::unique_ptr<AlContext> Open(const char* deviceName, Result* result);

    // Frees the sources and buffers left, and closes the device unless
    // another user still holds it.
    ~AlContext();
    AlContext(const AlContext&) = delete;
    AlContext& operator=(const AlContext&) = delete;

    // Mixes the next frames as interleaved stereo floats; false unless loopback.
    bool Render(float* out, int32_t frames);

    // Ids are 0 when generation fails.
    uint32_t GenBuffer();
    void DeleteBuffer(uint32_t buffer);
    // 16-bit PCM: mono for one channel, stereo for any other count.
    void BufferData(uint32_t buffer, int32_t channels, const void* pcm, uint32_t bytes,
                    int32_t sampleRate);

    uint32_t GenSource();
    void DeleteSource(uint32_t source);
    bool IsSource(uint32_t source);
    void SetPosition(uint32_t source, float x, float y, float z);
    // 0 detaches every buffer.
    void SetBuffer(uint32_t source, uint32_t buffer);
    void SetGain(uint32_t source, float gain);
    void SetLooping(uint32_t source, bool looping);
    void Play(uint32_t source);
    void Pause(uint32_t source);
    void Stop(uint32_t source);
    void Rewind(uint32_t source);
    void QueueBuffers(uint32_t source, int32_t count, const uint32_t* buffers);
    // The oldest processed buffer taken off the queue; 0 when there is none.
    uint32_t UnqueueBuffer(uint32_t source);
    int32_t BuffersProcessed(uint32_t source);
    SourceState State(uint32_t source);

private:
    explicit AlContext(std::shared_ptr<Context> context);

    std::shared_ptr<Context> m_context;
};

} // namespace platform::audio
