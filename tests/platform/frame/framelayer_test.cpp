/*
 * Drives the frame layer's device life cycle through its callbacks, and checks both the order in
 * which they are raised and what the GL context then really draws. A first device raises created
 * then reset. A new size or vertical-blank setting raises lost then reset on the same context. A
 * multisample change or a forced cycle raises lost, destroyed, created, reset. Shutdown raises
 * shutdown, lost, destroyed. Waits are measured on a fake clock through TimedFrame, so pacing
 * checks do not depend on real time.
 */
#include "platform/frame/framelayer.h"

#include "framefixture.h"
#include "platform/os/timer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using platform::DeviceSettings;
using platform::FrameLayer;

namespace {

// Colours in the 0xRRGGBB form that ClearAndReadPixel returns.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

// Only the back-buffer size is set. The other fields keep their defaults, which the tests below
// treat as windowed, with multisample 0 and no vertical-blank wait, since each of those is changed
// away from Windowed's value to force a reset or cycle.
DeviceSettings Windowed(int32_t width, int32_t height) {
    DeviceSettings settings;
    settings.backBufferWidth = width;
    settings.backBufferHeight = height;
    return settings;
}

class FrameLayerTest : public FrameFixture {
protected:
    // Callbacks that write down the device events in order.
    platform::FrameCallbacks Recording() {
        platform::FrameCallbacks callbacks;
        // Each lambda captures this, so the layer must not raise them after the fixture is gone;
        // the fixture's TearDown clears the callbacks after Shutdown for that reason.
        callbacks.deviceCreated = [this] { events.push_back("created"); };
        callbacks.deviceReset = [this] { events.push_back("reset"); };
        callbacks.deviceLost = [this] { events.push_back("lost"); };
        callbacks.deviceDestroyed = [this] { events.push_back("destroyed"); };
        callbacks.shutdownHook = [this] { events.push_back("shutdown"); };
        return callbacks;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Milliseconds that one RenderFrame waits, on a fake clock that its sleep advances.
uint32_t TimedFrame(FrameLayer& layer) {
    // The clock starts at 0, so its reading after one frame is exactly what that frame waited,
    // e.g. 50 ms for a lost device or a paused frame.
    const platform::FakeTimer clock(0);
    layer.RenderFrame();
    return platform::GetMilliseconds();
}

} // namespace

// The modify callback runs before the acceptability check, and its change is what gets applied:
// width 1 is asked, 800 is applied, the check sees 800, and the window becomes 800x600. Before any
// device, the client area is the 640x480 main window.
TEST_F(FrameLayerTest, FirstDeviceRaisesCreatedThenResetAndSizesTheWindow) {
    platform::FrameCallbacks callbacks = Recording();
    callbacks.modifyDeviceSettings = [this](DeviceSettings& settings) {
        events.push_back("modify");
        settings.backBufferWidth = 800; // the callback's change is what gets applied
    };
    callbacks.isDeviceAcceptable = [this](const platform::DeviceCaps& caps,
                                          const DeviceSettings& settings) {
        events.push_back("acceptable " + std::to_string(settings.backBufferWidth));
        return !caps.renderer.empty();
    };
    layer.SetCallbacks(callbacks);
    EXPECT_EQ(layer.GetClientRect().right, 640);
    EXPECT_EQ(layer.GetClientRect().bottom, 480);

    // Width 1 would make a degenerate buffer; reading pixel (799, 599) below proves the buffer is
    // really 800 wide.
    ASSERT_TRUE(layer.CreateDevice(Windowed(1, 600)));
    EXPECT_EQ(events, (Events{"modify", "acceptable 800", "created", "reset"}));
    EXPECT_TRUE(layer.HasDevice());
    EXPECT_TRUE(layer.IsWindowed());
    const platform::Rect client = layer.GetClientRect();
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    int32_t width = 0, height = 0;
    layer.GetBackBufferSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(layer.GetDeviceSettings().backBufferWidth, 800);
    // The far corner of the larger back buffer is really drawn.
    EXPECT_EQ(ClearAndReadPixel(255, 0, 0, 799, 599), kRed);
}

// Lower bounds the software renderer must meet in the test environment, plus the rule that the
// version string begins with "major.minor".
TEST_F(FrameLayerTest, CapsOfTheSoftwareRenderer) {
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    const platform::DeviceCaps& caps = layer.GetDeviceCaps();
    EXPECT_FALSE(caps.vendor.empty());
    EXPECT_FALSE(caps.renderer.empty());
    // rfind from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(caps.version.rfind(
                  std::to_string(caps.majorVersion) + "." + std::to_string(caps.minorVersion), 0),
              0u);
    EXPECT_GE(caps.majorVersion, 3);
    EXPECT_FALSE(caps.shadingLanguage.empty());
    EXPECT_GE(caps.maxTextureSize, 2048);
    EXPECT_GE(caps.maxTextureUnits, 2);
    EXPECT_TRUE(caps.framebufferObjects);
    EXPECT_TRUE(caps.bgraUpload);
    EXPECT_TRUE(caps.shaders);
    EXPECT_TRUE(caps.alphaTest) << "a compatibility context keeps the alpha test";
    EXPECT_TRUE(caps.rgbBackBuffer);
}

// A device that the acceptability callback rejects raises no callback at all and leaves no current
// GL context behind.
TEST_F(FrameLayerTest, RejectedDeviceLeavesNoContext) {
    platform::FrameCallbacks callbacks = Recording();
    callbacks.isDeviceAcceptable = [](const platform::DeviceCaps&, const DeviceSettings&) {
        return false;
    };
    layer.SetCallbacks(callbacks);
    EXPECT_FALSE(layer.CreateDevice(Windowed(640, 480)));
    EXPECT_FALSE(layer.HasDevice());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(FrameLayerTest, NoDeviceWithoutWindow) {
    // Shutdown closes the window, and a device cannot be made without one.
    layer.Shutdown(0);
    EXPECT_FALSE(layer.CreateDevice(Windowed(640, 480)));
    EXPECT_FALSE(layer.HasDevice());
}

TEST_F(FrameLayerTest, NewSizeIsALostAndResetOfTheSameContext) {
    layer.SetCallbacks(Recording());
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    // Kept to show that the same context survives the resize.
    const SDL_GLContext context = SDL_GL_GetCurrentContext();
    events.clear();

    ASSERT_TRUE(layer.CreateDevice(Windowed(320, 200)));
    EXPECT_EQ(events, (Events{"lost", "reset"}));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
    int32_t width = 0, height = 0;
    layer.GetBackBufferSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(ClearAndReadPixel(0, 255, 0, 319, 199), kGreen);

    events.clear();
    // The same settings again must be recognised as unchanged and raise nothing.
    ASSERT_TRUE(layer.CreateDevice(Windowed(320, 200)));
    EXPECT_TRUE(events.empty()) << "unchanged settings need no reset";
}

// A window system may give the window another size than the device asked for,
// at once or later; the next frame announces the back buffer at that size.
TEST_F(FrameLayerTest, AWindowGivenAnotherSizeIsALostAndResetAtThatSize) {
    layer.SetCallbacks(Recording());
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    events.clear();
    layer.RenderFrame();
    EXPECT_TRUE(events.empty()) << "the window has the size asked for";
    // Resized without the layer being told; the next RenderFrame sees that the window differs from
    // the settings and adopts 800x650.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 650);
    layer.RenderFrame();
    EXPECT_EQ(events, (Events{"lost", "reset"}));
    EXPECT_EQ(layer.GetDeviceSettings().backBufferWidth, 800);
    EXPECT_EQ(layer.GetDeviceSettings().backBufferHeight, 650);
    events.clear();
    layer.RenderFrame();
    EXPECT_TRUE(events.empty()) << "announced once";
}

// Changing the vertical-blank wait keeps the context: lost and reset only, and the new value is
// kept in the settings.
TEST_F(FrameLayerTest, VerticalBlankChangeIsAReset) {
    layer.SetCallbacks(Recording());
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    events.clear();
    DeviceSettings settings = Windowed(640, 480);
    settings.waitForVerticalBlank = true;
    ASSERT_TRUE(layer.CreateDevice(settings));
    EXPECT_EQ(events, (Events{"lost", "reset"}));
    EXPECT_TRUE(layer.GetDeviceSettings().waitForVerticalBlank);
}

// The offscreen driver takes a swap interval and waits for nothing, so frames
// that asked for the vertical blank are paced by waiting instead.
TEST_F(FrameLayerTest, OffscreenFramesThatAskForTheVerticalBlankArePaced) {
    // A 64x64 buffer keeps each frame cheap, so the time measured is mostly the pacing wait.
    DeviceSettings settings = Windowed(64, 64);
    settings.waitForVerticalBlank = true;
    ASSERT_TRUE(layer.CreateDevice(settings));
    const auto start = std::chrono::steady_clock::now();
    // Twelve frames give eleven intervals; at 60 Hz that is about 11 x 16.7 = 183 ms, well above
    // the 100 ms bound.
    for (int frame = 0; frame < 12; ++frame)
        layer.RenderFrame();
    // Eleven waits of a period at least: the offscreen display has 60 Hz or no rate, which
    // paces to 60 Hz.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

// ForceDeviceCycle replaces the context even though the settings are unchanged; reset is raised
// with the new context already current, which the reset callback shows by clearing and reading
// back a pixel inside it.
TEST_F(FrameLayerTest, ForcedCycleMakesANewWorkingContext) {
    platform::FrameCallbacks callbacks = Recording();
    uint32_t pixelAtReset = 0;
    callbacks.deviceReset = [&] {
        events.push_back("reset");
        pixelAtReset = ClearAndReadPixel(0, 255, 0, 10, 10);
    };
    layer.SetCallbacks(callbacks);
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    events.clear();
    // Zeroed so that only the reset raised by the cycle can set it.
    pixelAtReset = 0;

    layer.ForceDeviceCycle();
    EXPECT_EQ(events, (Events{"lost", "destroyed", "created", "reset"}));
    EXPECT_TRUE(layer.HasDevice());
    EXPECT_EQ(pixelAtReset, kGreen) << "the new context is current when reset is raised";
    EXPECT_EQ(ClearAndReadPixel(255, 0, 0, 639, 479), kRed);
}

// If the context made during a cycle is rejected, the layer raises lost, destroyed and the
// lost-device hook and is left without a device. Each later frame waits 50 ms and tries again, so
// accepting again brings back created then reset on the next frame.
TEST_F(FrameLayerTest, ContextThatCannotBeMadeAgainIsALostDevice) {
    bool accept = true;
    platform::FrameCallbacks callbacks = Recording();
    callbacks.isDeviceAcceptable = [&](const platform::DeviceCaps&, const DeviceSettings&) {
        return accept;
    };
    callbacks.deviceLostHook = [this] { events.push_back("lost hook"); };
    layer.SetCallbacks(callbacks);
    ASSERT_TRUE(layer.CreateDevice(Windowed(64, 64)));
    events.clear();

    accept = false;
    layer.ForceDeviceCycle();
    EXPECT_EQ(events, (Events{"lost", "destroyed", "lost hook"}));
    EXPECT_FALSE(layer.HasDevice());
    events.clear();
    EXPECT_EQ(TimedFrame(layer), 50u) << "a lost device waits before it tries again";
    // Still rejected on that frame, and a rejected device raises nothing.
    EXPECT_TRUE(events.empty());

    accept = true;
    layer.RenderFrame();
    EXPECT_EQ(events, (Events{"created", "reset"}));
    EXPECT_TRUE(layer.HasDevice());
}

// Multisampling needs a new context, so the change is a full cycle; the settings then report the 4
// samples the context has. Asking again changes nothing, and returning to Windowed's 0 cycles once
// more.
TEST_F(FrameLayerTest, MultisampleChangeIsAFullCycle) {
    layer.SetCallbacks(Recording());
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    events.clear();
    DeviceSettings settings = Windowed(640, 480);
    settings.multisample = 4;
    ASSERT_TRUE(layer.CreateDevice(settings));
    EXPECT_EQ(events, (Events{"lost", "destroyed", "created", "reset"}));
    // The settings tell the samples the context really has; llvmpipe has them.
    EXPECT_EQ(layer.GetDeviceSettings().multisample, 4);
    EXPECT_EQ(ClearAndReadPixel(0, 255, 0, 639, 479), kGreen);
    events.clear();
    ASSERT_TRUE(layer.CreateDevice(settings));
    EXPECT_TRUE(events.empty()) << "asking again for the same samples changes nothing";

    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    EXPECT_EQ(events, (Events{"lost", "destroyed", "created", "reset"}));
    EXPECT_EQ(layer.GetDeviceSettings().multisample, 0);
}

// Full screen is a flag on the same window: it is set when windowed is false and cleared again
// when a windowed device is asked for, and IsWindowed follows it.
TEST_F(FrameLayerTest, FullScreenRequestIsApplied) {
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    DeviceSettings settings = Windowed(640, 480);
    settings.windowed = false;
    ASSERT_TRUE(layer.CreateDevice(settings));
    EXPECT_FALSE(layer.IsWindowed());
    EXPECT_NE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    EXPECT_TRUE(layer.IsWindowed());
    EXPECT_EQ(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
}

// Shutdown raises the shutdown hook before lost and destroyed, keeps the exit code, and leaves
// SDL's video subsystem closed; a new window and device afterwards work.
TEST_F(FrameLayerTest, ShutdownTearsDownInOrderAndKeepsTheExitCode) {
    layer.SetCallbacks(Recording());
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    events.clear();
    layer.Shutdown(7);
    EXPECT_EQ(events, (Events{"shutdown", "lost", "destroyed"}));
    EXPECT_EQ(layer.GetExitCode(), 7);
    EXPECT_FALSE(layer.HasDevice());
    EXPECT_FALSE(layer.HasWindow());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    // A layer that was shut down starts again.
    ASSERT_TRUE(layer.CreateMainWindow("again", 0, 0));
    ASSERT_TRUE(layer.CreateDevice(Windowed(640, 480)));
    // Pixel (0, 0) is the top-left corner, read back from GL's last row.
    EXPECT_EQ(ClearAndReadPixel(0, 255, 0, 0, 0), kGreen);
}

// frameMove runs even without a device, but frameRender only with one: three moves, two renders.
// Time counts from the first frame: 0, then 5 ms, then 25 ms. Each step is the gap since the
// previous frame: 0, 0.005, 0.020.
TEST_F(FrameLayerTest, RenderFrameMovesAndRendersWithGrowingTime) {
    std::vector<double> times;
    std::vector<float> elapsed;
    int renders = 0;
    platform::FrameCallbacks callbacks;
    callbacks.frameMove = [&](double time, float step) {
        times.push_back(time);
        elapsed.push_back(step);
    };
    callbacks.frameRender = [&](double, float) { ++renders; };
    layer.SetCallbacks(callbacks);
    platform::FakeTimer clock(1000);

    // At this point the fake clock reads 1000, and this first frame is time 0.
    layer.RenderFrame(); // no device yet: time runs, nothing is drawn
    EXPECT_EQ(renders, 0);
    ASSERT_TRUE(layer.CreateDevice(Windowed(64, 64)));
    clock.Advance(5);
    layer.RenderFrame();
    clock.Advance(20);
    layer.RenderFrame();
    EXPECT_EQ(renders, 2);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], 0.0);
    EXPECT_EQ(elapsed[0], 0.0f);
    EXPECT_NEAR(times[1], 0.005, 1e-9);
    EXPECT_NEAR(elapsed[1], 0.005f, 1e-6f);
    EXPECT_NEAR(times[2], 0.025, 1e-9);
    EXPECT_NEAR(elapsed[2], 0.020f, 1e-6f);
}

// A paused layer and an inactive one both make a frame wait 50 ms without drawing.
TEST_F(FrameLayerTest, FramesWaitWhilePausedOrInactive) {
    ASSERT_TRUE(layer.CreateDevice(Windowed(64, 64)));
    layer.SetPauseRendering(true);
    EXPECT_EQ(TimedFrame(layer), 50u);
    layer.SetPauseRendering(false);

    platform::Message deactivate;
    deactivate.type = platform::MessageType::Activate;
    deactivate.active = false;
    layer.DispatchMessage(deactivate);
    EXPECT_FALSE(layer.IsActive());
    EXPECT_EQ(TimedFrame(layer), 50u);

    // Keeps the Activate type; only the flags change.
    platform::Message minimizedButActive = deactivate;
    minimizedButActive.active = true;
    minimizedButActive.minimized = true;
    layer.DispatchMessage(minimizedButActive);
    EXPECT_FALSE(layer.IsActive()) << "a minimised window counts as inactive";
    // Neither minimized nor inactive now, because minimized is still set on deactivate? No:
    // deactivate never had minimized set, so this message is active and not minimised.
    deactivate.active = true;
    layer.DispatchMessage(deactivate);
    EXPECT_TRUE(layer.IsActive());
}

// 255 'a' bytes, then the three-byte euro sign, then "tail": the title that reaches the window
// keeps the euro sign whole and drops "tail", so no character is split.
TEST_F(FrameLayerTest, TitleIsCutAtAWholeCharacter) {
    ASSERT_TRUE(layer.CreateDevice(Windowed(64, 64))); // makes the window reachable through GL
    // Shutdown closes the first window so that the next one is made with the long title.
    layer.Shutdown(0);
    const std::string euro = "\xE2\x82\xAC";
    const std::string longTitle = std::string(255, 'a') + euro + "tail";
    ASSERT_TRUE(layer.CreateMainWindow(longTitle, platform::DefaultWindowPosition, 0));
    ASSERT_TRUE(layer.CreateDevice(Windowed(64, 64)));
    EXPECT_EQ(std::string(SDL_GetWindowTitle(SDL_GL_GetCurrentWindow())),
              std::string(255, 'a') + euro);
}

// The desktop, work area, display modes and window frame sizes all come out positive, and the work
// area is no wider than the desktop.
TEST_F(FrameLayerTest, DisplayGeometry) {
    int32_t width = 0, height = 0;
    layer.GetDesktopResolution(width, height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    const platform::Rect work = layer.GetWorkArea();
    EXPECT_GT(work.right - work.left, 0);
    EXPECT_LE(work.right - work.left, width);
    EXPECT_GT(work.bottom - work.top, 0);
    const std::vector<platform::DisplayMode> modes = layer.GetDisplayModes();
    ASSERT_FALSE(modes.empty());
    for (const platform::DisplayMode& mode : modes) {
        EXPECT_GT(mode.width, 0);
        EXPECT_GT(mode.height, 0);
        EXPECT_GE(mode.bitsPerPixel, 16);
    }
    // A window system that cannot tell its borders still gives usable sizes.
    const platform::WindowFrameSizes frame = layer.GetWindowFrameSizes();
    EXPECT_GE(frame.edge, 0);
    EXPECT_GE(frame.frame, 0);
    EXPECT_GE(frame.caption, 0);
    EXPECT_GT(frame.edge + frame.frame + frame.caption, 0);
}

// A plain test, not the fixture, because the fixture's SetUp would need a working display for its
// window.
TEST(FrameLayerVideo, NoDisplayMeansNoWindow) {
    FrameLayer& layer = FrameLayer::Get();
    layer.Shutdown(0);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = driver ? driver : "";
    // Overwrites any existing value; the saved copy puts it back before the rest of the test.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(layer.CreateMainWindow("none", 0, 0));
    EXPECT_FALSE(layer.HasWindow());
    int32_t x = 0, y = 0;
    // With no window, the mouse position is reported as unavailable.
    EXPECT_FALSE(layer.GetMousePosition(x, y));
    if (driver)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    // Timers and posted messages do not need a display.
    layer.PostUserMessage(3, 4);
    platform::Message message;
    ASSERT_TRUE(layer.PeekMessage(message, true));
    EXPECT_EQ(message.type, platform::MessageType::User);
    // Run by hand, because this test has no fixture TearDown to shut the layer down.
    layer.Shutdown(0);
}

// RequestRaise from another thread only records the request; the window is shown when the main
// thread next pumps messages, which Drain does here.
TEST_F(FrameLayerTest, RaiseAskedFromAnotherThreadHappensAtTheNextPump) {
    ASSERT_TRUE(layer.CreateDevice(Windowed(64, 64))); // makes the window reachable through GL
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // Hidden first, so that showing it again can be seen in the window flags.
    SDL_HideWindow(window);
    std::thread([this] { layer.RequestRaise(); }).join();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)
        << "nothing happens off the main thread";
    Drain();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
}
