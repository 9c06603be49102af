#include "platform/frame/screensaver.h"

#include <SDL.h>

namespace platform {

namespace {
bool g_keptAwake = false;
} // namespace

// Only changes reach SDL: the game asks every frame.
void SetDisplayKeptAwake(bool awake) {
    if (awake == g_keptAwake) return;
    g_keptAwake = awake;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool IsDisplayKeptAwake() {
    return g_keptAwake;
}

} // namespace platform
