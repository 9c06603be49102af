#pragma once
// Inside this layer only: a sound output (an OpenAL device with its one
// context), a user's hold on it, and the scope that makes the context current
// on the calling thread.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/errors.h"

namespace platform::audio {

// A device with one context, closed once, when its last user lets go. Users
// call from different threads (the engine's sound thread, the game's main
// thread), and OpenAL keeps one error state per context: every call with the
// error read after it runs under `lock`.
struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int32_t loopbackRate = 0; // 0: a device that plays by itself
    std::recursive_mutex lock;

    Output() = default;
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
};

// One user's hold on an output. The sources and buffers that the user made
// and has not deleted go when it lets go, so that nothing of it plays on in
// an output that another user keeps.
struct Context {
    explicit Context(std::shared_ptr<Output> held) : output(std::move(held)) {}
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    std::shared_ptr<Output> output;
    std::vector<ALuint> sources;
    std::vector<ALuint> buffers;
};

// The process's shared output: the one open, else the default device mixing
// at 44100 Hz, or a loopback device while one is requested (output.h). Null
// and the code in *result when none opens.
std::shared_ptr<Context> ShareOutput(Result* result);
// Whether the shared output is to be a loopback device (output.h).
bool LoopbackRequested();
// An output of the user's own: the named device, or a loopback device at the rate.
std::shared_ptr<Context> OpenNamedOutput(const char* deviceName, Result* result);
std::shared_ptr<Context> OpenLoopbackOutput(int32_t sampleRate, Result* result);
// Mixes the next frames of a loopback output as interleaved stereo floats;
// false for a device that plays by itself.
bool RenderOutput(Output& output, float* out, int32_t frames);
// The device's error, or "no such device" when it reports none.
Result DeviceFailure(ALCdevice* device);

// Inside a ContextScope: names made and deleted for a user, and noted on its
// lists. A name that is not made is 0 and not noted.
ALuint NewSource(Context& user);
void DeleteSource(Context& user, ALuint source);
void NewBuffers(Context& user, int32_t count, ALuint* names);
void DeleteBuffers(Context& user, int32_t count, const ALuint* names);

// Makes the output's context current on this thread alone, and holds its lock,
// for the scope, and puts back whatever this thread had before, so that
// another OpenAL user of the process (with a context of its own) is never
// acted on by us, nor we by it.
class ContextScope {
public:
    explicit ContextScope(Output& output);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    std::lock_guard<std::recursive_mutex> m_hold;
    ALCcontext* m_previous;
};

} // namespace platform::audio
