/*
 * Drives one engine run from the command line. qxRun finds switches by substring search, then
 * builds the platform data, log, platform facade, renderer and sound manager, applies the cheat
 * code and option pairs as settings, and calls the game's init. When init succeeds the main loop
 * runs and its result becomes the exit code; on both paths a fixed list of named shutdown steps
 * tears everything down. The frame layer reaches the platform data only through the lambdas that
 * FrameCallbacksFor builds, which capture it by reference, so the data must stay alive while the
 * frame layer can call them.
 */
#include "run.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/app/dllgamestate.h"
#include "engine/app/gamestate.h"
#include "engine/app/mainloop.h"
#include "engine/app/platform.h"
#include "engine/app/shutdownsteps.h"
#include "engine/app/startupstages.h"
#include "engine/app/tessarcorvalehandler.h"
#include "engine/base/crtrandom.h"
#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/base/timer.h"
#include "engine/core/messageparse.h"
#include "engine/files/fileregistry.h"
#include "engine/render/renderer.h"
#include "engine/script/windowmanager.h"
#include "engine/sound/soundmanager.h"
#include "platform/frame/framelayer.h"
#include "platform/os/memorypolicy.h"
#include "platform/os/module.h"
#include "platform/os/programpath.h"
#include "platform/os/stopsignals.h"
#include "platform/os/timer.h"

namespace KS50 {

namespace {

using TTestHook = int (*)(const char** commandLine);

KString TextOf(std::string_view text) {
    return KString(text.data(), static_cast<int32_t>(text.size()));
}

// Matches the name anywhere in the line, not only as a whole switch.
bool Has(const char* commandLine, const char* name) {
    return std::strstr(commandLine, name) != nullptr;
}

// Portal host handlers for the switches that ask for one.
void AddPortalHandlers(const char* commandLine) {
    if (Has(commandLine, "-tessar")) TTessarCorvaleHandler::AddTessar();
    if (Has(commandLine, "-corvale")) TTessarCorvaleHandler::AddCorvale();
    if (Has(commandLine, "-ostrel")) TTessarCorvaleHandler::AddOstrel();
}

// "-wnd=" names the host by a descriptor, in hexadecimal: one end of a Unix
// stream socket pair whose other end the host, a process of the same user,
// holds. Anything else ends the run with -1 before any window exists.
void ConnectHost(TPlatformData& data, const char* commandLine) {
    // Only called after Has found "-wnd=", so strstr does not return null here.
    const char* digits = std::strstr(commandLine, "-wnd=") + std::strlen("-wnd=");
    char* end = nullptr;
    // Parsing stops at the first non-hex character: "-wnd=1f --x" gives 31, and no digits at all
    // leave end equal to digits.
    const unsigned long handle = std::strtoul(digits, &end, 16);
    data.m_hostWindow = handle;
    data.m_hosted = true;
    SetSetting(SettingKeys::Activex, "1");
    // The INT32_MAX bound keeps the cast to int below from changing the value; zero is rejected
    // too.
    if (end == digits || handle == 0 || handle > INT32_MAX ||
        !platform::FrameLayer::Get().ConnectHost(static_cast<int>(handle)))
        std::exit(-1);
}

void WireFrameLayer(TPlatformData& data) {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    frame.SetCallbacks(FrameCallbacksFor(data));
    frame.SetCursorSettings(true, true);
    if (!GetSettingBool(SettingKeys::NoOsHotKey)) frame.SetShortcutKeys(true, true);
}

// The game's own shutdown runs first, then the windows, game state, platform and message library,
// each step named to any shutdown observer.
void Shutdown(TShutdownFunction shutdown) {
    const TShutdownStep steps[] = {
        {"game",
         [shutdown] {
             // A game that gave no shutdown function skips this step, and the later steps still
             // run.
             if (shutdown) shutdown();
         }},
        {"windows",
         [] {
             if (TWindowManager* manager = TWindowManager::Instance()) manager->DestroyAll();
         }},
        {"gamestate", [] { TGameState::Destroy(); }},
        {"platform", [] { TPlatform::Destroy(); }},
        {"messages", [] { ShutdownMessageLibrary(); }},
    };
    RunShutdownSteps(steps);
}

} // namespace

platform::FrameCallbacks FrameCallbacksFor(TPlatformData& data) {
    platform::FrameCallbacks callbacks;
    callbacks.isDeviceAcceptable = IsDeviceAcceptable;
    // Every callback captures the platform data by reference; the frame layer's time arguments are
    // dropped, and frameMove passes on only the elapsed seconds.
    callbacks.deviceCreated = [&data] { data.OnDeviceCreated(); };
    callbacks.deviceReset = [&data] { data.OnDeviceReset(); };
    callbacks.deviceLost = [&data] { data.OnDeviceLost(); };
    callbacks.deviceDestroyed = [&data] { data.OnDeviceDestroyed(); };
    callbacks.frameMove = [&data](double, float elapsed) { data.OnFrameMove(elapsed); };
    callbacks.frameRender = [&data](double, float) { data.OnFrameRender(); };
    callbacks.messageProc = [&data](const platform::Message& message, bool& handled) {
        return data.WindowProc(message, handled);
    };
    callbacks.deviceLostHook = [&data] { data.OnFrameDeviceLost(); };
    // Only records the shutdown as a setting; the teardown itself happens in Shutdown after the
    // main loop returns.
    callbacks.shutdownHook = [] { SetSetting(SettingKeys::Shutdown, "1"); };
    return callbacks;
}

int32_t LoadTestHook(const char** commandLine) {
    // Only beside the program: a search path could pick up any module of that name.
    const std::string folder = platform::ProgramFolder();
    if (folder.empty()) return 0;
    // Static, so the module is opened once and reused by later calls; a failed open leaves it
    // null, and the next call tries again.
    static std::unique_ptr<platform::Module> harness; // never unloaded
    if (!harness) harness = platform::Module::Open(folder + "qxHarness.dll");
    if (!harness) return 0;
    auto hook = reinterpret_cast<TTestHook>(harness->Symbol("TestHook"));
    // The hook receives the address of the caller's pointer, so it can point the command line at
    // other text.
    return hook ? hook(commandLine) : 0;
}

TPlatformData* CreatePlatformData(const char* commandLine, int32_t showCommand,
                                  bool allowMultiple) {
    // Seeding happens before the platform data exists, so anything its constructor draws from the
    // generator is already seeded.
    SeedRand(StartupRandSeed(platform::GetMilliseconds()));
    return new TPlatformData(commandLine, showCommand, allowMultiple);
}

// One walk over the text: each search starts where the last pair ended, and
// the next '&' is looked up again only once the walk has passed it.
void ApplyOptionPairs(const char* commandLine) {
    // Example: "options=a=1&b=2" sets "a" to "1" and "b" to "2"; for "b" the old '&' lies behind
    // the position, the new search finds none, and the value runs to the end.
    const char* found = std::strstr(commandLine, "options=");
    if (!found) return;
    const std::string_view text(found + std::strlen("options="));
    size_t position = 0;
    size_t ampersand = text.find('&');
    // A space where a key should begin ends the options.
    while (position < text.size() && text[position] != ' ') {
        const size_t equals = text.find('=', position);
        // A key without '=' ends the walk, and every pair set before it stays set.
        if (equals == std::string_view::npos) return;
        const std::string_view key = text.substr(position, equals - position);
        position = equals + 1;
        if (ampersand != std::string_view::npos && ampersand < position)
            ampersand = text.find('&', position);
        const size_t end =
            ampersand != std::string_view::npos ? ampersand : text.find(' ', position);
        const std::string_view value = text.substr(position, end - position);
        // With no '&' or space left, the value ran to the end of the text and the loop ends.
        position = end == std::string_view::npos ? text.size() : end + 1;
        SetSetting(TextOf(key), TextOf(value));
    }
}

void ApplyCheatCode(const char* commandLine) {
    const char* found = std::strstr(commandLine, "--cheat");
    // The 8 skipped bytes are "--cheat" and one separator: "--cheat=abc def" gives the code "abc",
    // and a bare "--cheat" at the end sets nothing.
    if (!found || std::strlen(found) < 8) return;
    KString code(found + 8);
    const int32_t blank = code.FindChar(' ');
    if (blank >= 0) code.Erase(blank, -1);
    SetSetting(SettingKeys::CheatCode, code);
}

int32_t qxRun(const char* commandLine, int32_t showCommand, TInitFunction init,
              TEventFunction event, TRenderFunction render, TUpdateFunction update,
              TShutdownFunction shutdown, bool allowMultiple) {
    platform::KeepLargeBlocksOutOfTheHeap();
    // Lives until qxRun returns, so the stop-signal watch spans the whole run, shutdown included.
    const platform::StopSignalWatch stopSignals;
    // Runs before any switch is read, so a rewritten command line decides everything after it.
    LoadTestHook(&commandLine);
    if (Has(commandLine, "-wnd=") || Has(commandLine, "--multiple")) allowMultiple = true;
    TPlatformData& data = *CreatePlatformData(commandLine, showCommand, allowMultiple);
    // The game's callbacks are stored before ConnectHost, which may end the process.
    data.m_render = render, data.m_update = update, data.m_event = event;
    data.m_shutdown = shutdown;
    // A bad descriptor or failed connection exits with -1 here, before the log or any window
    // exists.
    if (Has(commandLine, "-wnd=")) ConnectHost(data, commandLine);
    AddPortalHandlers(commandLine);
    if (Has(commandLine, "--axtest")) data.m_hosted = data.m_hostTest = true;
    SetupWorkingDirectories(data, data.m_gameName);
    // A hosted run opens its log only when the host manages it.
    if (!data.m_hosted || IsHostManaged()) OpenLog(data.m_userFolder.CStr());
    LogStartupStage("log opened");
    new TPlatform(&data);
    LogStartupStage("platform facade made");
    if (data.m_hostTest) SetSetting(SettingKeys::Activex, "1");
    // Called for the side effect of making the renderer, as the stage line after it records.
    TRenderer::Instance();
    new TSoundManager();
    LogStartupStage("renderer and sound manager made");
    SetSetting(SettingKeys::InstallKey, data.m_programFolder);
    SetSetting("startupdir", data.m_startupFolder);
    ApplyCheatCode(commandLine);
    ApplyOptionPairs(commandLine);
    if (IsHostManaged()) TTessarCorvaleHandler::AddTessar();
    LoadHandlerModules();
    // Game state may not exist, in which case these values are not recorded.
    if (TGameState* state = TGameState::Instance()) {
        state->SetState("cmdline", commandLine);
        state->SetState("commondatadir", data.m_commonFolder);
        state->SetState("userdatadir", data.m_userFolder);
    }
    // Wired only after the renderer, sound manager and handlers exist, since its callbacks reach
    // into them.
    WireFrameLayer(data);
    int32_t exitCode = 0;
    LogStartupStage("game init begins");
    // A missing init counts as failure: the main loop is skipped, and the exit code stays 0.
    if (init && init(commandLine)) {
        LogStartupStage("game init done");
        TRenderer::Instance()->PushViewport(TRenderer::Instance()->GetViewport());
        exitCode = RunMainLoop();
    } else {
        WriteLog("qxInit returned FALSE: going to immediate shutdown.");
    }
    // Runs on both paths, so a failed init still tears down the platform and message library.
    Shutdown(shutdown);
    return exitCode;
}

} // namespace KS50
