// The run entry with recording callbacks, driven by pushed window-system
// events, for the end-to-end tests: runprobe <scenario> [switches...].
// It prints one line per observation on its standard output.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/app/gamestate.h"
#include "engine/app/loadsettings.h"
#include "engine/app/platform.h"
#include "engine/app/run.h"
#include "engine/app/shutdownsteps.h"
#include "engine/assets/loader.h"
#include "engine/base/settingsmap.h"
#include "engine/base/timer.h"
#include "engine/script/scriptrunguard.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/sound/soundmanager.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "platform/http/httprequest.h"
#include "tests/support/gldriver.h"
#include "tests/support/keyevent.h"

using namespace KS50;
using testsupport::KeyEvent;

namespace {

std::string g_scenario;
int g_frames = 0;
uint32_t g_phaseStart = 0;
int g_phaseFrames = 0;

void Say(const char* format, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0) {
    std::printf(format, a, b, c, d, e);
    std::printf("\n");
    std::fflush(stdout);
}

void Push(SDL_Event event) {
    SDL_PushEvent(&event);
}

void PushInput() {
    Push(KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xF0\x9F\x98\x80");
    Push(text);
    Push(KeyEvent(SDL_KEYDOWN, SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_LSHIFT));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT));
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = SDL_PRESSED;
    button.button.clicks = 2;
    button.button.x = 10, button.button.y = 20;
    Push(button);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    Push(wheel);
    SDL_Event quit{};
    quit.type = SDL_QUIT; // the window system's close request
    Push(quit);
}

void PushFocusLost() {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
}

// Counts frames per second in two phases: active, then inactive.
void Pace() {
    const uint32_t now = GetTimer();
    if (g_phaseStart == 0) g_phaseStart = now;
    ++g_phaseFrames;
    if (now - g_phaseStart < 1000) return;
    Say("frames %d", g_phaseFrames);
    g_phaseStart = now, g_phaseFrames = 0;
    if (g_frames > 0 && g_scenario == "pacing") {
        if (platform::FrameLayer::Get().IsActive())
            PushFocusLost();
        else
            TPlatform::Instance()->Quit(0);
    }
}

// "shutdown": what still exists as each step of the teardown begins.
void ObserveStep(const char* step) {
    std::printf("step %s windows=%d platform=%d sound=%d settings=%d\n", step,
                TWindowManager::Instance() != nullptr, TPlatform::Instance() != nullptr,
                TSoundManager::Instance() != nullptr, !GetSetting("gamename").IsEmpty());
    std::fflush(stdout);
}

class ProbeHandler : public TGameStateHandler {
public:
    explicit ProbeHandler(int number) : m_number(number) {}
    ~ProbeHandler() override { Say("handler %d deleted", m_number); }
    bool OnMessage(const char*, const char*) override { return false; }
    void Shutdown() override { Say("handler %d shutdown", m_number); }

private:
    int m_number;
};

// A load that takes a while, so that quitting finds several still queued.
class SlowAsset : public TAsset {
public:
    bool DoLoad() override {
        SDL_Delay(5);
        Say("loaded");
        return true;
    }
};

void QueueSlowLoads() {
    for (int i = 0; i < 40; ++i)
        TLoader::Instance()->Load(std::make_shared<SlowAsset>(), false);
}

bool Init(const char*) {
    Say("init");
    if (g_scenario == "shutdown" || g_scenario == "failinit") {
        SetShutdownObserver(ObserveStep);
        TGameState::AddHandler(std::make_unique<ProbeHandler>(1));
        TGameState::AddHandler(std::make_unique<ProbeHandler>(2));
    }
    // "metrics" ends at once too, so that the exit's metrics requests follow.
    if (g_scenario == "failinit" || g_scenario == "metrics") return false;
    TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
    return true;
}

bool Event(TPlatformEvent* event) {
    Say("event %d %d %d %d %d", event->type, event->param, event->x, event->y, event->modifiers);
    if (event->type != 0) return true;
    TPlatform::Instance()->Quit(0);
    return false;
}

// "idle", "loop", "lateloop" and "stuck": a stop signal finds the main thread
// waiting for frames, in a window script's endless loop (which "lateloop"
// enters only after the signal came), or stuck outside any script.
void AwaitStopSignal() {
    if (g_scenario == "loop") {
        // Said once the loop surely runs.
        std::thread([] {
            SDL_Delay(300);
            Say("ready");
        }).detach();
    } else {
        Say("ready");
    }
    if (g_scenario == "lateloop") SDL_Delay(500);
    if (g_scenario == "loop" || g_scenario == "lateloop") {
        // Far beyond the test's patience: only the signal can stop the loop.
        SetScriptRunLimit(600000);
        TWindowManager::Instance()->GetWindowScript()->DoLuaString(
            "return function() while true do end end");
    }
    while (g_scenario == "stuck")
        SDL_Delay(1000);
}

void Update(float) {
    ++g_frames;
    if (g_frames == 3 && (g_scenario == "idle" || g_scenario == "loop" ||
                          g_scenario == "lateloop" || g_scenario == "stuck"))
        AwaitStopSignal();
    if (g_scenario == "events" && g_frames == 3) PushInput();
    if (g_scenario == "single" && g_frames == 3) TPlatform::Instance()->Quit(0);
    if (g_scenario == "shutdown" && g_frames == 3) {
        QueueSlowLoads();
        TPlatform::Instance()->Quit(7);
    }
}

void Render() {
    platform::gpu::Clear(0.0f, 1.0f, 0.0f, 1.0f);
    uint8_t pixel[4] = {};
    if (g_frames == 1 && platform::gpu::ReadPixels(160, 120, 1, 1, 240, pixel))
        Say("pixel %d %d %d", pixel[0], pixel[1], pixel[2]);
    if (g_scenario == "pacing") Pace();
}

void Shutdown() {
    Say("shutdown");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    g_scenario = argv[1];
    testsupport::KeepGlDriverLoaded();
    std::string commandLine;
    for (int i = 2; i < argc; ++i)
        commandLine += std::string(argv[i]) + " ";
    LoadSettings();
    SetSetting("gamename", "runprobe");
    if (g_scenario == "metrics") platform::SetHttpTimeouts({300, 500});
    // Only "single" keeps the single-instance check, so other runs may overlap.
    const bool allowMultiple = g_scenario != "single";
    return qxRun(commandLine.c_str(), 0, Init, Event, Render, Update, Shutdown, allowMultiple);
}
