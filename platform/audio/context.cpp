#include "platform/audio/context.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

namespace platform::audio {

Context::~Context() {
    if (context) {
        if (alcGetThreadContext() == context) alcSetThreadContext(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

ContextScope::ContextScope(ALCcontext* context) : m_previous(alcGetThreadContext()) {
    alcSetThreadContext(context);
}

ContextScope::~ContextScope() {
    alcSetThreadContext(m_previous);
}

} // namespace platform::audio
