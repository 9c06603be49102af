#include "platform/frame/framelayer.h"

#include "platform/frame/displaymodes.h"
#include "platform/frame/eventpump.h"
#include "platform/frame/framepacer.h"
#include "platform/frame/framepicture.h"
#include "platform/frame/glcontext.h"
#include "platform/frame/hostchannel.h"
#include "platform/frame/mainwindow.h"
#include "platform/frame/sdlsession.h"
#include "platform/frame/timerset.h"
#include "platform/os/failurereport.h"
#include "platform/os/timer.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {

// How long a frame waits while nothing should be drawn, so that an idle or
// minimised game does not spin a processor core.
constexpr uint32_t kIdleSleepMs = 50;

void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

// Waits up to `wait` for input or any other window event, which stays queued
// for the message pump. The offscreen driver has nothing to wait on, and SDL
// would look for events every millisecond instead: it sleeps the whole wait.
void WaitForEvent(std::chrono::steady_clock::duration wait) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    if (ms <= 0) return;
    if (IsOffscreenDriver())
        std::this_thread::sleep_for(wait);
    else
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

// Settings that a reset can apply to the same context.
bool SameMode(const DeviceSettings& a, const DeviceSettings& b) {
    return a.backBufferWidth == b.backBufferWidth && a.backBufferHeight == b.backBufferHeight &&
           a.windowed == b.windowed && a.waitForVerticalBlank == b.waitForVerticalBlank;
}

} // namespace

struct FrameLayer::State {
    FrameCallbacks callbacks;
    std::function<void(float, const FrameDrawn&)> frameHook;
    MainWindow window;
    GlContext context;
    DeviceSettings settings;          // as applied; size and multisample as the window has them
    int32_t requestedMultisample = 0; // what the context was asked for
    int32_t windowSamples = 0;        // the samples of the window's pixel format
    bool deviceLost = false;          // a context could not be made again
    DeviceSettings lostSettings;      // what to restore once it can
    TimerSet timers;
    EventPump pump{timers};
    std::unique_ptr<HostChannel> host;
    FramePacer pacer;                  // on while vsync is asked for
    bool swapWaits = false;            // the driver waits for the vertical blank
    bool vsyncRefusalReported = false; // once per process
    bool active = true, paused = false;
    bool clockStarted = false;
    double clockStart = 0.0, lastFrame = 0.0; // seconds
    int32_t exitCode = 0;
    bool showCursorInFullScreen = true, clipCursorInFullScreen = false;
    // Kept for the engine; SDL has no system shortcut keys to block.
    bool shortcutsWindowed = true, shortcutsFullScreen = false;

    bool Acceptable(const DeviceSettings& wanted) const;
    bool UseSamples(int32_t samples);
    bool MakeContext(int32_t samples);
    bool OpenDevice(const DeviceSettings& wanted);
    void ApplySettings(const DeviceSettings& wanted);
    void FollowWindowSize();
    void ApplyPresentation(bool waitForVerticalBlank);
    void PaceFrame(bool newPicture, bool swapped);
    void ShowFrame(float elapsed);
    void CloseDevice();
    bool CycleDevice(const DeviceSettings& wanted);
    void MarkDeviceLost(const DeviceSettings& wanted);
    void ApplyGrab();
    void NextFrameTime(double& time, float& elapsed);
};

bool FrameLayer::State::Acceptable(const DeviceSettings& wanted) const {
    return !callbacks.isDeviceAcceptable || callbacks.isDeviceAcceptable(context.GetCaps(), wanted);
}

// Samples per pixel belong to the window's pixel format: a change needs a new
// window. False (the window unchanged) when the window system has no such format.
bool FrameLayer::State::UseSamples(int32_t samples) {
    if (samples == windowSamples) return true;
    GlContext::SetAttributes(samples);
    int32_t width = 0, height = 0;
    window.GetClientSize(width, height);
    if (window.Replace(width, height)) {
        windowSamples = samples;
        return true;
    }
    GlContext::SetAttributes(windowSamples);
    return false;
}

// A context with the samples asked for, else one without any.
bool FrameLayer::State::MakeContext(int32_t samples) {
    if (UseSamples(samples) && context.Create(window.Get())) return true;
    return samples > 0 && UseSamples(0) && context.Create(window.Get());
}

// Makes the context, judges it, applies the settings and raises created and reset.
bool FrameLayer::State::OpenDevice(const DeviceSettings& wanted) {
    if (!MakeContext(wanted.multisample)) return false;
    requestedMultisample = wanted.multisample;
    if (!Acceptable(wanted)) {
        context.Destroy();
        return false;
    }
    ApplySettings(wanted);
    deviceLost = false;
    Call(callbacks.deviceCreated);
    Call(callbacks.deviceReset);
    return true;
}

void FrameLayer::State::ApplySettings(const DeviceSettings& wanted) {
    if (window.SetMode(wanted.backBufferWidth, wanted.backBufferHeight, !wanted.windowed))
        context.MakeCurrent(window.Get());
    // A new context or mode shows no picture until a frame draws one.
    FramePicture::Get().NoteChanged();
    FramePicture::Get().SetPartsShown(context.CanShowParts());
    window.Show();
    ApplyPresentation(wanted.waitForVerticalBlank);
    settings = wanted;
    window.GetDrawableSize(settings.backBufferWidth, settings.backBufferHeight);
    settings.multisample = context.GetSamples();
    ApplyGrab();
}

// The window system may give the window another size than was asked for (a
// full screen for which the display has no mode of that size, a window
// manager's choice), at once or later: the back buffer follows the window, and
// the engine hears of it as of a reset to the new size.
void FrameLayer::State::FollowWindowSize() {
    if (!context || deviceLost) return;
    int32_t width = 0, height = 0;
    window.GetDrawableSize(width, height);
    if (width <= 0 || height <= 0) return;
    if (width == settings.backBufferWidth && height == settings.backBufferHeight) return;
    Call(callbacks.deviceLost);
    settings.backBufferWidth = width;
    settings.backBufferHeight = height;
    Call(callbacks.deviceReset);
}

// Frames that wait for the vertical blank and have no swap to wait in (the
// driver refused to wait, or the frame was not presented) wait for the
// display's refresh period instead, so a windowed game does not spin.
void FrameLayer::State::ApplyPresentation(bool waitForVerticalBlank) {
    swapWaits = context.SetWaitForVerticalBlank(waitForVerticalBlank) && waitForVerticalBlank;
    if (!waitForVerticalBlank) {
        pacer.Stop();
        return;
    }
    const std::string reason = SDL_GetError();
    pacer.Start(GetRefreshRate(window.Get()));
    if (swapWaits || vsyncRefusalReported) return;
    vsyncRefusalReported = true;
    const auto hertz = std::chrono::seconds(1) / pacer.GetPeriod();
    ReportFailure("Vsync is unavailable (SDL_GL_SetSwapInterval(1): %s); frames are paced to "
                  "%lld Hz by waiting",
                  reason.c_str(), static_cast<long long>(hertz));
}

// A frame that showed no new picture repeated the one on screen; only a swap
// of the whole waits for the vertical blank.
void FrameLayer::State::PaceFrame(bool newPicture, bool swapped) {
    if (!pacer.IsOn()) return;
    const FramePacer::Clock::duration wait =
        pacer.WaitAfterFrame(FramePacer::Clock::now(), !newPicture);
    if (swapped && swapWaits) return;
    if (pacer.IsStill())
        WaitForEvent(wait);
    else
        std::this_thread::sleep_for(wait);
}

// A frame that repeats the last one call for call is not drawn: the screen
// shows its picture already. One that changed parts of it shows those alone.
void FrameLayer::State::ShowFrame(float elapsed) {
    FramePicture& picture = FramePicture::Get();
    FrameDrawn drawn;
    drawn.picture = !picture.EndFrame();
    const std::vector<FramePart>& parts = picture.GetParts();
    drawn.whole = drawn.picture && parts.empty();
    if (drawn.whole) drawn.pixels = int64_t{settings.backBufferWidth} * settings.backBufferHeight;
    for (const FramePart& part : parts)
        drawn.pixels += int64_t{part.right - part.left} * (part.bottom - part.top);
    if (frameHook) frameHook(elapsed, drawn);
    if (drawn.whole)
        context.Present(window.Get());
    else if (drawn.picture)
        context.PresentParts(window.Get(), parts);
    PaceFrame(drawn.picture, drawn.whole);
}

// Raises lost and destroyed while the context is still current, then drops it.
void FrameLayer::State::CloseDevice() {
    Call(callbacks.deviceLost);
    Call(callbacks.deviceDestroyed);
    context.Destroy();
    FramePicture::Get().SetPartsShown(false);
}

bool FrameLayer::State::CycleDevice(const DeviceSettings& wanted) {
    CloseDevice();
    if (OpenDevice(wanted)) return true;
    MarkDeviceLost(wanted);
    return false;
}

void FrameLayer::State::MarkDeviceLost(const DeviceSettings& wanted) {
    lostSettings = wanted;
    if (deviceLost) return;
    deviceLost = true;
    Call(callbacks.deviceLostHook);
}

void FrameLayer::State::ApplyGrab() {
    window.SetGrab(!settings.windowed && clipCursorInFullScreen);
}

void FrameLayer::State::NextFrameTime(double& time, float& elapsed) {
    const double now = GetSeconds();
    if (!clockStarted) {
        clockStarted = true;
        clockStart = lastFrame = now;
    }
    time = now - clockStart;
    elapsed = static_cast<float>(now - lastFrame);
    lastFrame = now;
}

FrameLayer& FrameLayer::Get() {
    // Never destroyed: SDL may already be gone when static objects die.
    static FrameLayer* layer = new FrameLayer();
    return *layer;
}

FrameLayer::FrameLayer() : m_state(std::make_unique<State>()) {}

FrameLayer::~FrameLayer() = default;

void FrameLayer::SetCallbacks(FrameCallbacks callbacks) {
    m_state->callbacks = std::move(callbacks);
}

bool FrameLayer::CreateMainWindow(const std::string& title, int32_t x, int32_t y) {
    State& state = *m_state;
    if (state.window) return true;
    if (!StartSdlVideo()) return false;
    GlContext::SetAttributes(0);
    state.windowSamples = 0;
    if (!state.window.Create(title, x, y)) return false;
    state.active = true;
    return true;
}

bool FrameLayer::HasWindow() const {
    return static_cast<bool>(m_state->window);
}

void FrameLayer::RaiseWindow() {
    m_state->window.Raise();
}

bool FrameLayer::CreateDevice(const DeviceSettings& requested) {
    State& state = *m_state;
    if (!state.window) return false;
    DeviceSettings wanted = requested;
    if (state.callbacks.modifyDeviceSettings) state.callbacks.modifyDeviceSettings(wanted);
    if (!state.context) return state.OpenDevice(wanted);
    if (!state.Acceptable(wanted)) return false;
    // Samples per pixel need a new context (and window): the full cycle.
    if (wanted.multisample != state.requestedMultisample) return state.CycleDevice(wanted);
    if (!SameMode(wanted, state.settings)) {
        Call(state.callbacks.deviceLost);
        state.ApplySettings(wanted);
        Call(state.callbacks.deviceReset);
    }
    return true;
}

bool FrameLayer::HasDevice() const {
    return static_cast<bool>(m_state->context);
}

DeviceSettings FrameLayer::GetDeviceSettings() const {
    return m_state->settings;
}

const DeviceCaps& FrameLayer::GetDeviceCaps() const {
    return m_state->context.GetCaps();
}

void FrameLayer::ForceDeviceCycle() {
    State& state = *m_state;
    if (!state.context) return;
    DeviceSettings wanted = state.settings;
    wanted.multisample = state.requestedMultisample;
    state.CycleDevice(wanted);
}

void FrameLayer::SetFrameHook(std::function<void(float elapsed, const FrameDrawn& drawn)> hook) {
    m_state->frameHook = std::move(hook);
}

bool FrameLayer::PeekMessage(Message& message, bool remove) {
    return m_state->pump.Peek(m_state->window.Get(), message, remove);
}

void FrameLayer::DispatchMessage(const Message& message) {
    State& state = *m_state;
    bool handled = false;
    if (state.callbacks.messageProc) state.callbacks.messageProc(message, handled);
    if (handled) return;
    if (message.type == MessageType::Activate) state.active = message.active && !message.minimized;
    // A close nobody handled ends the program, as closing the last window does.
    if (message.type == MessageType::Close) PostQuitMessage(0);
}

void FrameLayer::PostQuitMessage(int32_t exitCode) {
    Message message;
    message.type = MessageType::Quit;
    message.exitCode = exitCode;
    m_state->pump.PostAfterPending(m_state->window.Get(), message);
}

void FrameLayer::PostUserMessage(uint32_t number, int64_t parameter) {
    // Through SDL's queue, which any thread may push to.
    if (!StartSdlEvents()) return;
    SDL_Event event{};
    event.type = UserEventType();
    event.user.code = static_cast<Sint32>(number);
    event.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(parameter));
    SDL_PushEvent(&event);
}

bool FrameLayer::ConnectHost(int descriptor) {
    std::unique_ptr<HostChannel> host = HostChannel::Adopt(descriptor);
    if (!host) return false;
    m_state->host = std::move(host);
    m_state->pump.SetHost(m_state->host.get());
    return true;
}

bool FrameLayer::PostHostMessage(uint32_t wordParam, uint32_t longParam) {
    return m_state->host && m_state->host->Post(wordParam, longParam);
}

void FrameLayer::RequestRaise() {
    m_state->pump.RequestRaise();
}

void FrameLayer::SetTimer(uint32_t id, uint32_t periodMs) {
    m_state->timers.Set(id, periodMs, GetMilliseconds());
}

void FrameLayer::KillTimer(uint32_t id) {
    m_state->timers.Kill(id);
}

void FrameLayer::RenderFrame() {
    State& state = *m_state;
    if (!state.active || state.paused || state.deviceLost) SleepMilliseconds(kIdleSleepMs);
    if (state.deviceLost && state.window) state.OpenDevice(state.lostSettings);
    state.FollowWindowSize();
    double time = 0.0;
    float elapsed = 0.0f;
    state.NextFrameTime(time, elapsed);
    if (state.callbacks.frameMove) state.callbacks.frameMove(time, elapsed);
    if (!state.context) return;
    FramePicture::Get().BeginFrame();
    if (state.callbacks.frameRender) state.callbacks.frameRender(time, elapsed);
    state.ShowFrame(elapsed);
}

void FrameLayer::SetPauseRendering(bool paused) {
    m_state->paused = paused;
}

bool FrameLayer::IsActive() const {
    return m_state->active;
}

bool FrameLayer::IsWindowed() const {
    return m_state->settings.windowed;
}

int32_t FrameLayer::GetExitCode() const {
    return m_state->exitCode;
}

void FrameLayer::Shutdown(int32_t exitCode) {
    State& state = *m_state;
    Call(state.callbacks.shutdownHook);
    if (state.context) state.CloseDevice();
    state.timers.KillAll();
    state.window.Destroy();
    state.pump.Clear();
    state.pump.SetHost(nullptr);
    state.host.reset();
    StopSdlVideo();
    // Back to the state of a fresh layer, the exit code aside.
    state.deviceLost = false;
    state.settings = {};
    state.pacer.Stop();
    state.swapWaits = false;
    state.requestedMultisample = 0;
    state.active = true;
    state.paused = false;
    state.clockStarted = false;
    state.exitCode = exitCode;
}

Rect FrameLayer::GetClientRect() const {
    Rect rect;
    m_state->window.GetClientSize(rect.right, rect.bottom);
    return rect;
}

void FrameLayer::GetBackBufferSize(int32_t& width, int32_t& height) const {
    m_state->window.GetDrawableSize(width, height);
}

void FrameLayer::GetDesktopResolution(int32_t& width, int32_t& height) const {
    GetDesktopSize(m_state->window.Get(), width, height);
}

Rect FrameLayer::GetWorkArea() const {
    return GetUsableBounds(m_state->window.Get());
}

WindowFrameSizes FrameLayer::GetWindowFrameSizes() const {
    return GetFrameSizes(m_state->window.Get());
}

std::vector<DisplayMode> FrameLayer::GetDisplayModes() const {
    return ListDisplayModes(m_state->window.Get());
}

bool FrameLayer::GetMousePosition(int32_t& x, int32_t& y) const {
    if (!m_state->window) return false;
    int mouseX = 0, mouseY = 0;
    SDL_GetMouseState(&mouseX, &mouseY);
    x = mouseX;
    y = mouseY;
    return true;
}

void FrameLayer::SetMousePosition(int32_t x, int32_t y) {
    if (m_state->window) SDL_WarpMouseInWindow(m_state->window.Get(), x, y);
}

bool FrameLayer::IsKeyDown(int32_t virtualKey) const {
    if (!IsSdlVideoStarted()) return false;
    const SDL_Keymod mods = SDL_GetModState();
    switch (virtualKey) {
    case vk::Shift:
        return (mods & KMOD_SHIFT) != 0;
    case vk::Control:
        return (mods & KMOD_CTRL) != 0;
    case vk::Menu:
        return (mods & KMOD_ALT) != 0;
    default:
        return false;
    }
}

void FrameLayer::SetCapture(bool captured) {
    // Drivers without capture (offscreen) refuse; the game works without it.
    if (m_state->window) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

void FrameLayer::TrackMouse(bool hover, bool leave) {
    m_state->pump.TrackMouse(hover, leave);
}

void FrameLayer::SetCursorSettings(bool showInFullScreen, bool clipInFullScreen) {
    m_state->showCursorInFullScreen = showInFullScreen;
    m_state->clipCursorInFullScreen = clipInFullScreen;
    m_state->ApplyGrab();
}

void FrameLayer::SetShortcutKeys(bool allowWhenWindowed, bool allowWhenFullScreen) {
    m_state->shortcutsWindowed = allowWhenWindowed;
    m_state->shortcutsFullScreen = allowWhenFullScreen;
}

void FrameLayer::ShowCursor(bool visible) {
    if (IsSdlVideoStarted()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace platform
