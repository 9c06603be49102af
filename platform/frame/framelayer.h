#pragma once
// The frame layer: the main window, the OpenGL context that stands for the
// device, the message pump and the frame timing. One per process. The engine
// plugs its callbacks in and runs its own main loop over PeekMessage,
// DispatchMessage and RenderFrame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame/message.h"

namespace platform {

struct DisplayMode {
    int32_t width = 0, height = 0, refreshRate = 0;
    // The engine's mode list orders and merges modes by bits per pixel.
    int32_t bitsPerPixel = 0;
};

// An x or y for CreateMainWindow that lets the window system place the window.
constexpr int32_t DefaultWindowPosition = INT32_MIN;

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// What a frame put on the screen.
struct FrameDrawn {
    bool picture = false; // a new picture, whole or in parts
    bool whole = false;   // all of it
    int64_t pixels = 0;   // of the back buffer, drawn anew
};

// Decoration sizes of a normal window, for fitting a window into the work area.
struct WindowFrameSizes {
    int32_t edge = 0, frame = 0, caption = 0;
};

// What a context can do; the engine's acceptance rules judge it.
struct DeviceCaps {
    std::string vendor, renderer, version, shadingLanguage;
    int32_t majorVersion = 0, minorVersion = 0;
    int32_t maxTextureSize = 0;
    int32_t maxTextureUnits = 0;
    bool framebufferObjects = false;
    bool bgraUpload = false;
    bool shaders = false;       // GLSL vertex and fragment programs
    bool alphaTest = false;     // fixed-function alpha test (compatibility profile)
    bool rgbBackBuffer = false; // 8 bits per colour channel
};

struct DeviceSettings {
    int32_t backBufferWidth = 640, backBufferHeight = 480;
    bool windowed = true;
    int32_t multisample = 0;           // 0, 2, 4 or 6 samples
    bool waitForVerticalBlank = false; // presentation interval one, else immediate
};

struct FrameCallbacks {
    std::function<bool(const DeviceCaps&, const DeviceSettings&)> isDeviceAcceptable;
    std::function<void(DeviceSettings&)> modifyDeviceSettings;
    std::function<void()> deviceCreated;
    std::function<void()> deviceReset;
    std::function<void()> deviceLost;
    std::function<void()> deviceDestroyed;
    std::function<void(double time, float elapsed)> frameMove;
    std::function<void(double time, float elapsed)> frameRender;
    // Returns the message result; setting `handled` stops the layer's own handling.
    std::function<int64_t(const Message&, bool& handled)> messageProc;
    // Called whenever the layer records that the device is lost.
    std::function<void()> deviceLostHook;
    // Called first thing when the layer shuts down.
    std::function<void()> shutdownHook;
};

// How many rendering contexts have been made so far. Device objects (textures,
// framebuffers) belong to the context they were made in and die with it.
uint32_t CurrentContextGeneration();

class FrameLayer {
public:
    static FrameLayer& Get();

    void SetCallbacks(FrameCallbacks callbacks);

    // Creates the main window (client area 640 by 480 until a device sets the
    // size; not resizable, no maximise); the title is cut to 256 characters.
    // False when the window system cannot make one.
    bool CreateMainWindow(const std::string& title, int32_t x, int32_t y);
    bool HasWindow() const;
    // Brings the window to the front and shows it normally (restoring it when minimised).
    void RaiseWindow();
    // RaiseWindow on the main thread at the next pump; callable from any thread.
    void RequestRaise();
    // Creates the context on first use and applies the settings; raises
    // created and reset the first time, lost and reset on later changes.
    // False when no acceptable context can be made.
    bool CreateDevice(const DeviceSettings& settings);
    bool HasDevice() const;
    // The settings in force; the back-buffer size and multisample are what the
    // window and the context really have, which may differ from what was asked for.
    DeviceSettings GetDeviceSettings() const;
    const DeviceCaps& GetDeviceCaps() const;
    // Test hook: lost, destroyed, created, reset, re-creating the context for real.
    void ForceDeviceCycle();
    // Test hook: called each frame with its elapsed seconds and what it drew,
    // after frameRender and before the frame is shown, so that it may read the
    // frame and post input. A frame that drew nothing new leaves the last
    // picture to read.
    void SetFrameHook(std::function<void(float elapsed, const FrameDrawn& drawn)> hook);

    // Messages. PeekMessage takes the oldest waiting message (removing it when
    // asked); false when none waits. DispatchMessage hands it to messageProc and
    // then applies the layer's own default handling.
    bool PeekMessage(Message& message, bool remove);
    void DispatchMessage(const Message& message);
    void PostQuitMessage(int32_t exitCode);
    void PostUserMessage(uint32_t number, int64_t parameter);
    // Runs hosted over the descriptor (see HostChannel): the host's frames
    // become messages. False, with one line, when it is no host channel.
    bool ConnectHost(int descriptor);
    // Host message 0 with its two parameters to the host; false without one.
    bool PostHostMessage(uint32_t wordParam, uint32_t longParam);
    // Starts (or restarts) a periodic Timer message with this id.
    void SetTimer(uint32_t id, uint32_t periodMs);
    void KillTimer(uint32_t id);

    // One frame: sleeps 50 ms first while inactive, paused or lost; when the
    // window system has given the window another size, raises lost and reset
    // with the back buffer at that size; computes the time, calls frameMove,
    // then frameRender when the device is usable, and presents, unless the
    // frame repeated the last one (FramePicture): then it is neither drawn nor
    // presented. Where the settings ask to wait for the vertical blank and no
    // swap waited, it then waits out the display's refresh period.
    void RenderFrame();
    void SetPauseRendering(bool paused);
    bool IsActive() const;
    bool IsWindowed() const;
    int32_t GetExitCode() const;
    // Calls the shutdown hook, destroys the context (device lost and destroyed
    // first) and the window.
    void Shutdown(int32_t exitCode);

    // Geometry
    Rect GetClientRect() const;
    void GetBackBufferSize(int32_t& width, int32_t& height) const;
    void GetDesktopResolution(int32_t& width, int32_t& height) const;
    Rect GetWorkArea() const;
    WindowFrameSizes GetWindowFrameSizes() const;
    std::vector<DisplayMode> GetDisplayModes() const;

    // Input state
    bool GetMousePosition(int32_t& x, int32_t& y) const; // client pixels
    void SetMousePosition(int32_t x, int32_t y);         // client pixels
    bool IsKeyDown(int32_t virtualKey) const;            // Shift, Control, Menu
    void SetCapture(bool captured);
    void TrackMouse(bool hover, bool leave); // arms hover / leave messages
    void SetCursorSettings(bool showInFullScreen, bool clipInFullScreen);
    void SetShortcutKeys(bool allowWhenWindowed, bool allowWhenFullScreen);
    void ShowCursor(bool visible);

private:
    FrameLayer();
    ~FrameLayer();
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
