#pragma once
// The game's own OpenAL context: one device and context, and the buffer and
// source calls the game's sound layer makes, under our names. Every call makes
// the context current on the calling thread alone and clears the errors it
// leaves, so that the engine's voices (another context) are never touched.

#include <cstdint>
#include <memory>

#include "platform/audio/errors.h"

namespace platform::audio {

struct Context;

enum class SourceState { Initial, Playing, Paused, Stopped };

class AlContext {
public:
    // The named device (null: the default one) with a context of its own and
    // the listener at the origin; null when it does not open, with the code in
    // *result (ErrorText gives the library's words). While a loopback is
    // requested, a loopback device at that rate opens in place of any device.
    static std::unique_ptr<AlContext> Open(const char* deviceName, Result* result);
    // Asks Open for a loopback device that mixes at the rate (0: real devices again).
    static void RequestLoopback(int32_t sampleRate);

    // Leaves no context current, destroys the context and closes the device.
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
    AlContext(std::shared_ptr<Context> context, bool loopback);

    std::shared_ptr<Context> m_context;
    bool m_loopback;
};

} // namespace platform::audio
