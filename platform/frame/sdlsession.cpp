#include "platform/frame/sdlsession.h"

#include <SDL.h>

#include "platform/os/failurereport.h"

namespace platform {

namespace {
uint32_t g_firstEventType = 0;
// SDL counts starts per subsystem: ours are counted apart from those of other
// parts of the program, and only ours are stopped.
bool g_eventsStartedHere = false;
bool g_videoStartedHere = false;
// Many calls try to start video; a failure is reported once until it works.
bool g_videoFailureReported = false;
} // namespace

bool StartSdlEvents() {
    if (!g_eventsStartedHere) {
        // Closing the window is a message for the engine, not a reason for SDL to quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // Stop signals are the program's own (platform/os/stopsignals.h).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        g_eventsStartedHere = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        if (!g_eventsStartedHere) {
            ReportFailure("SDL could not start its events: %s", SDL_GetError());
            return false;
        }
    }
    if (g_firstEventType == 0) {
        const Uint32 first = SDL_RegisterEvents(2);
        if (first == static_cast<Uint32>(-1)) return false;
        g_firstEventType = first;
    }
    return true;
}

bool StartSdlVideo() {
    if (!StartSdlEvents()) return false;
    if (g_videoStartedHere) return true;
    g_videoStartedHere = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!g_videoStartedHere && !g_videoFailureReported) {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        ReportFailure("SDL could not start video (SDL_VIDEODRIVER %s): %s",
                      driver ? driver : "unset", SDL_GetError());
    }
    g_videoFailureReported = !g_videoStartedHere;
    return g_videoStartedHere;
}

bool IsSdlVideoStarted() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void StopSdlVideo() {
    if (!g_videoStartedHere) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_videoStartedHere = false;
}

uint32_t UserEventType() {
    return g_firstEventType;
}

uint32_t RaiseEventType() {
    return g_firstEventType + 1;
}

} // namespace platform
