/*
 * Exercises the front-end renderer on top of RenderFixture, whose recording GPU device and
 * captured log let each test check return values, renderer data and exact log messages. Most tests
 * drive the BeginDraw, Begin2d/Begin3d, End2d/End3d, EndDraw bracket and check which orders are
 * refused, what each refusal logs and how the frame mutex lock count moves. Option tests read
 * values back from GetData() and GetOption. Timing tests build a platform::FakeTimer before
 * calling StartTimer, then use RunFrames to bracket frames and advance that clock, so frame rate
 * and the once-a-second log line follow fixed, known intervals.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/base/settingsmap.h"
#include "engine/base/timer.h"
#include "engine/render/rendererdata.h"
#include "platform/os/timer.h"
#include "renderfixture.h"

namespace {

using namespace KS50;

using Renderer = RenderFixture;

// Frames of `frameMs` each on the fake clock, so that the frame rate stays finite.
void RunFrames(TRenderer* renderer, platform::FakeTimer& clock, int count, uint32_t frameMs = 1) {
    // A fatal ASSERT_TRUE here ends only this helper, not the calling test, so a refused BeginDraw
    // stops the remaining frames while the test goes on.
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(renderer->BeginDraw());
        clock.Advance(frameMs);
        renderer->EndDraw(true);
    }
}

// A refused Begin returns false, logs its own error exactly once and leaves no 2D state behind.
TEST_F(Renderer, Begin2dOutsideAFrameIsRefused) {
    EXPECT_FALSE(renderer->Begin2d());
    EXPECT_FALSE(renderer->Begin3d());
    EXPECT_EQ(
        CountInLog("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!"), 1);
    EXPECT_EQ(
        CountInLog("ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!"), 1);
    EXPECT_FALSE(renderer->IsIn2d());
}

// 2D and 3D blocks are exclusive rather than nested: while either is open, both Begins are
// refused, and End2d is what lets Begin3d succeed.
TEST_F(Renderer, NestedBeginsAreRefusedWithTheirMessages) {
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    EXPECT_FALSE(renderer->Begin2d());
    EXPECT_FALSE(renderer->Begin3d());
    renderer->End2d();
    ASSERT_TRUE(renderer->Begin3d());
    EXPECT_FALSE(renderer->Begin2d());
    EXPECT_FALSE(renderer->Begin3d());
    renderer->End3d();
    renderer->EndDraw(true);
    // Each of the four refusals has its own message; streaming the message into the failure shows
    // which combination failed.
    for (const char* message : {"Begin2d called when already in Begin2d state",
                                "Begin3d called when already in Begin2d state",
                                "Begin2d called when already in Begin3d state",
                                "Begin3d called when already in Begin3d state"})
        EXPECT_EQ(CountInLog(message), 1) << message;
}

// Ends with nothing open only log; each logs its message once.
TEST_F(Renderer, EndsWithoutBeginChangeNothing) {
    renderer->End2d();
    renderer->End3d();
    EXPECT_EQ(CountInLog("End2d called when not in Begin2d state"), 1);
    EXPECT_EQ(CountInLog("End3d called when not in Begin3d state"), 1);
}

// EndDraw does not close an open 2D block; End2d still closes it afterwards but logs the
// after-EndDraw error.
TEST_F(Renderer, EndAfterTheFrameLogsAndStillLeaves) {
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    renderer->EndDraw(true);
    EXPECT_TRUE(renderer->IsIn2d()); // 2D stays open into the next frame
    renderer->End2d();
    EXPECT_FALSE(renderer->IsIn2d());
    EXPECT_EQ(CountInLog("ERROR: Calling End2d after EndDraw or EndRenderTarget!"), 1);
}

// BeginRenderTarget is refused inside a screen frame, and the frame it was called in stays as it
// was.
TEST_F(Renderer, RenderTargetInsideAFrameIsRefused) {
    ASSERT_TRUE(renderer->BeginDraw());
    EXPECT_FALSE(renderer->BeginRenderTarget(GetNullTexture()));
    EXPECT_TRUE(renderer->IsDrawing());
    EXPECT_TRUE(renderer->IsDrawingToScreen());
    // A lock count of 1 shows the refused render target took no second lock; EndDraw then releases
    // the one BeginDraw took.
    EXPECT_EQ(renderer->GetData()->frameMutex.GetLockCount(), 1);
    renderer->EndDraw(true);
    EXPECT_EQ(renderer->GetData()->frameMutex.GetLockCount(), 0);
}

// BeginDraw holds frameMutex once per frame, and a BeginDraw that fails for lack of a device takes
// no lock.
TEST_F(Renderer, FrameHoldsTheMutexAndFailsWithoutDevice) {
    ASSERT_TRUE(renderer->BeginDraw());
    EXPECT_EQ(TRendererData::Instance()->frameMutex.GetLockCount(), 1);
    renderer->EndDraw(true);
    // Removing the device makes the next BeginDraw fail; TearDown uninstalls it again.
    platform::gpu::InstallDevice(nullptr);
    EXPECT_FALSE(renderer->BeginDraw());
    EXPECT_FALSE(renderer->IsDrawing());
    EXPECT_EQ(renderer->GetData()->frameMutex.GetLockCount(), 0);
}

// The return value says whether the overlay is off after the toggle: starting from the default,
// the first call gives false and the second gives true.
TEST_F(Renderer, ToggleStatsOverlayAnswersWhetherItIsOff) {
    EXPECT_FALSE(renderer->ToggleStatsOverlay());
    EXPECT_TRUE(renderer->ToggleStatsOverlay());
}

// Screen size options land in renderer data; "failure" is passed on and logged, and "fps" set to
// "0" clears logFrameRate.
TEST_F(Renderer, OptionsStoreTheScreenSizeAndReachTheImplementation) {
    renderer->SetOption("width", "800");
    renderer->SetOption("height", "600");
    EXPECT_EQ(renderer->GetData()->screenWidth, 800);
    EXPECT_EQ(renderer->GetData()->screenHeight, 600);
    renderer->SetOption("failure", "texture:create");
    EXPECT_EQ(CountInLog("DirectX Failure: texture:create"), 1);
    renderer->SetOption("fps", "0");
    EXPECT_FALSE(renderer->GetData()->logFrameRate);
    // With the recording device installed, gfxnull reads "0".
    EXPECT_EQ(renderer->GetOption("gfxnull"), KString("0"));
}

// Begin2d sets preparedFor2d, identity view and world matrices and the default 2D effect; Begin3d
// clears the 2D preparation and the identity view.
TEST_F(Renderer, Begin2dPreparesTheDeviceOnceUntil3d) {
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    EXPECT_TRUE(renderer->GetData()->preparedFor2d);
    EXPECT_TRUE(renderer->GetData()->viewIdentity);
    EXPECT_TRUE(renderer->GetData()->worldIdentity);
    EXPECT_EQ(renderer->GetData()->effect, renderer->GetData()->default2dEffect);
    renderer->End2d();
    ASSERT_TRUE(renderer->Begin3d());
    EXPECT_FALSE(renderer->GetData()->preparedFor2d);
    EXPECT_FALSE(renderer->GetData()->viewIdentity);
    renderer->End3d();
    renderer->EndDraw(true);
}

// The frame-rate line comes at the 60th frame at the earliest and at most once a second.
TEST_F(Renderer, FrameRateLineAtSixtyFramesAndNotTwiceWithinASecond) {
    // The virtual VRAM setting feeds the capacity printed at the end of the fps line.
    SetSetting("virtualvram", "54525952");
    platform::FakeTimer clock(5000);
    StartTimer();
    // Moving more than a second past StartTimer before any frame leaves the 60-frame count as the
    // only thing holding back the first line.
    clock.Advance(1010);
    RunFrames(renderer, clock, 59);
    EXPECT_EQ(CountInLog("fps:"), 0);
    RunFrames(renderer, clock, 1);
    EXPECT_EQ(CountInLog("fps:"), 1);
    // The expected line is formatted from the computed framesPerSecond, so the test checks the
    // layout without hard-coding a rate.
    char line[160];
    std::snprintf(
        line, sizeof line,
        "fps: %5.2f | avg thrash:       0.0kB  max thrash: 0kB @ virtual VRAM capacity 52Mb\n",
        static_cast<double>(renderer->GetData()->framesPerSecond));
    EXPECT_EQ(CountInLog(line), 1) << Log();
    // 120 frames of 1 ms each take 120 ms, under a second since the last line, so no second line
    // appears.
    RunFrames(renderer, clock, 120);
    EXPECT_EQ(CountInLog("fps:"), 1);
    // After another 1010 ms, 60 more frames satisfy both conditions again and the second line is
    // logged.
    clock.Advance(1010);
    RunFrames(renderer, clock, 60);
    EXPECT_EQ(CountInLog("fps:"), 2);
}

// With "fps" set to "0" the line is suppressed, yet framesPerSecond is still computed: 60 frames
// over 118 ms gives 60000 / 118, about 508.5.
TEST_F(Renderer, FrameRateIsComputedWithoutTheLine) {
    renderer->SetOption("fps", "0");
    platform::FakeTimer clock(5000);
    StartTimer();
    clock.Advance(1010);
    RunFrames(renderer, clock, 60, 2);
    EXPECT_EQ(CountInLog("fps:"), 0);
    // 59 intervals of 2 ms between the first and the last frame's end.
    EXPECT_FLOAT_EQ(renderer->GetData()->framesPerSecond, 60000.0f / 118.0f);
}

// Sprite count and cheat marker come from settings; a single frame gives "0.0 FPS", and the frame
// time is read back from lastFrameMs rather than predicted.
TEST_F(Renderer, OverlayShowsTheStatistics) {
    SetSetting("current_sprite_count", "7");
    SetSetting("cheatmode", "1");
    renderer->ToggleStatsOverlay();
    platform::FakeTimer clock(5000);
    RunFrames(renderer, clock, 1);
    // overlayText exists only after a frame has been drawn with the overlay on; the ASSERT guards
    // the dereference below.
    ASSERT_TRUE(renderer->GetData()->overlayText);
    const std::string text = renderer->GetData()->overlayText->GetText().CStr();
    // One frame: no frame rate yet, and the frame's time counts from the ring's zero.
    const std::string expected =
        "Kestrel Version 5.0.12.0 CHEAT<br> 0.0 FPS<tab pos='75'>" +
        std::to_string(renderer->GetData()->lastFrameMs) +
        "ms<tab pos='140'>Sprites: 7<br>Mem: 0kB<tab pos='140'>AvgTexThrash: 0kB<br>"
        "MaxMem: 0kB<tab pos='140'>MaxTexThrash: 0kB<br>";
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(renderer->IsIn2d()); // the overlay leaves 2D as it found it
    // Restores the settings so later tests start without them.
    SetSetting("cheatmode", "0");
    SetSetting("current_sprite_count", "");
}

} // namespace
