// The game's own start-up and callbacks, run from the source folder so that
// the demo content is read, for the end-to-end tests: gameprobe <scenario>.
// It prints one line per observation on its standard output and quits after
// the first frame.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/app/loadsettings.h"
#include "engine/app/platform.h"
#include "engine/app/run.h"
#include "game/gameapp.h"
#include "tests/support/gldriver.h"

namespace {

bool g_rendered = false;

void Render() {
    GameRender();
    if (g_rendered) return;
    g_rendered = true;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    std::printf("title %s\n", window ? SDL_GetWindowTitle(window) : "(no window)");
    std::printf("fullscreen %d\n", KS50::TPlatform::Instance()->IsFullScreen() ? 1 : 0);
    std::fflush(stdout);
    KS50::TPlatform::Instance()->Quit(0);
}

} // namespace

int main() {
    if (chdir(QX_SOURCE_DIR) != 0) return 2;
    testsupport::KeepGlDriverLoaded();
    KS50::LoadSettings();
    SetGameIdentity();
    const int32_t code =
        KS50::qxRun("", 0, GameInit, GameEvent, Render, GameUpdate, GameShutdown, false);
    std::printf("exit %d\n", code);
    return code;
}
