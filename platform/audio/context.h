#pragma once
// Inside this layer only: the OpenAL device and context that a sound device
// owns, and the scope that makes the context current on the calling thread.

#include <AL/alc.h>

namespace platform::audio {

// Closes the context and the device when the last owner lets go.
struct Context {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    Context() = default;
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

// Makes the context current on this thread alone for the scope and puts back
// whatever this thread had before, so that another OpenAL user of the process
// (with its own context) is never acted on by us, nor we by it.
class ContextScope {
public:
    explicit ContextScope(ALCcontext* context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ALCcontext* m_previous;
};

} // namespace platform::audio
