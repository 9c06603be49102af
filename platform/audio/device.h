#pragma once
// The engine's sound device on OpenAL Soft: its hold on the process's shared
// output (output.h), whose context this layer makes current per call and per
// thread, never for the whole process. A device opened with OpenLoopback has a
// loopback output of its own, which plays only when asked to render.

#include <cstdint>
#include <memory>

#include "platform/audio/errors.h"

namespace platform::audio {

struct Context;
class Voice;

class Device {
public:
    // The shared output: the default device, mixing at 44100 Hz in stereo.
    // Null when no device opens, with the code in *result (ErrorText gives
    // the library's words).
    static std::unique_ptr<Device> OpenDefault(Result* result);
    // A device that mixes only inside Render, to stereo 32-bit floats at the
    // rate, without limiter or dither: exact and fast for tests.
    static std::unique_ptr<Device> OpenLoopback(int32_t sampleRate, Result* result);

    // Voices that outlive the device turn silent and do nothing; the output
    // closes unless another user still holds it.
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Mixes the next frames into interleaved stereo floats; false on a device
    // that plays by itself.
    bool Render(float* out, int32_t frames);
    // A voice for 16-bit PCM with the channel count (1 or 2) and rate, whose
    // two halves hold halfBytes each. Null, and the code in *result, on failure.
    std::unique_ptr<Voice> CreateVoice(int32_t channels, int32_t sampleRate, uint32_t halfBytes,
                                       Result* result);

private:
    // A device over the context; null for none.
    static std::unique_ptr<Device> Holding(std::shared_ptr<Context> context);
    explicit Device(std::shared_ptr<Context> context);

    std::shared_ptr<Context> m_context;
};

} // namespace platform::audio
