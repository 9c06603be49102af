// Viewports, clip rectangles, the 2D projection, the depth clear and the
// mouse position, as the device receives them.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/rendererdata.h"
#include "engine/render/surfacetexture.h"
#include "tests/support/fakescreen.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;
using Kind = gpu::RecordingDevice::Kind;

// SetUp hands this size to the renderer, and every viewport and clip case is clamped against it.
// For example, a right edge of 1100 from a left of 1000 leaves 1024 - 1000 = 24 pixels.
constexpr int32_t kWidth = 1024, kHeight = 768;

// Runs each test against the recording device, with a FakeScreen installed as the platform screen
// so that a case can set its own letterbox offset.
class Viewports : public RenderFixture {
protected:
    // The base fixture is set up before the screen and size are installed. The device's recording
    // is then emptied, so the lists the tests read begin with what the test itself sends.
    void SetUp() override {
        RenderFixture::SetUp();
        TRendererImpl::SetPlatformScreen(&screen);
        TRendererImpl::SetScreenSize(kWidth, kHeight);
        device.Forget();
        device.viewports.clear();
    }
    // The screen is unhooked before the base teardown because it is a member of this fixture and
    // dies with it; otherwise the renderer would keep a pointer to it.
    void TearDown() override {
        TRendererImpl::SetPlatformScreen(nullptr);
        RenderFixture::TearDown();
    }

    // Answers a default viewport when nothing was sent, so a test that sends none fails on its
    // values instead of reading back() of an empty vector.
    gpu::Viewport LastViewport() const {
        return device.viewports.empty() ? gpu::Viewport{} : device.viewports.back();
    }

    // Its offset is the letterbox offset the cases change between calls.
    FakeScreen screen;
};

// rect is what the renderer is asked for; x, y, width and height are what the device should then
// receive.
struct ViewportCase {
    const char* name;
    std::pair<int32_t, int32_t> offset;
    TRect rect;
    uint32_t x, y, width, height;
};

// Traced through the cases: "letterboxed inner" gives 10 + 64 = 74 and 20 + 32 = 52, with a size
// of 110 - 10 by 220 - 20. "left of the screen" clamps -50 and -10 to 0, so the size is 100 by 90.
// "wholly right" pins x to kWidth - 1 with zero width, and "inverted" gives zero size.
TEST_F(Viewports, ViewportsAreClampedAndMovedByTheLetterboxOffset) {
    const ViewportCase cases[] = {
        {"whole screen", {0, 0}, {0, 0, kWidth, kHeight}, 0, 0, kWidth, kHeight},
        {"letterboxed", {64, 0}, {0, 0, kWidth, kHeight}, 64, 0, kWidth, kHeight},
        {"letterboxed inner", {64, 32}, {10, 20, 110, 220}, 74, 52, 100, 200},
        {"past the bottom right", {0, 0}, {1000, 700, 1100, 800}, 1000, 700, 24, 68},
        {"left of the screen", {0, 0}, {-50, -10, 100, 90}, 0, 0, 100, 90},
        {"wholly right", {0, 0}, {2000, 0, 2100, kHeight}, kWidth - 1, 0, 0, kHeight},
        {"wholly below", {0, 0}, {0, 900, kWidth, 1000}, 0, kHeight - 1, kWidth, 0},
        {"inverted", {0, 0}, {300, 300, 200, 200}, 300, 300, 0, 0},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.offset = c.offset;
        impl->SetViewport(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        const gpu::Viewport sent = LastViewport();
        EXPECT_EQ(sent.x, c.x);
        EXPECT_EQ(sent.y, c.y);
        EXPECT_EQ(sent.width, c.width);
        EXPECT_EQ(sent.height, c.height);
        EXPECT_EQ(impl->GetViewport(), c.rect); // kept as given
    }
}

// Inside the target the offset is ignored and the width is the target's 256. Ending the target
// sends the screen viewport again, with the offset of 64 and the full width.
TEST_F(Viewports, InsideARenderTargetTheLetterboxOffsetDoesNotApply) {
    screen.offset = {64, 0};
    auto target = testsupport::BlankSurface(256, 128, TSurfaceTexture::kRenderTarget);
    ASSERT_TRUE(renderer->BeginRenderTarget(target));
    impl->SetViewport(0, 0, kWidth, kHeight);
    EXPECT_EQ(LastViewport().x, 0u);
    EXPECT_EQ(LastViewport().width, 256u); // the target is the screen now
    renderer->EndRenderTarget();
    EXPECT_EQ(LastViewport().x, 64u);
    EXPECT_EQ(LastViewport().width, static_cast<uint32_t>(kWidth));
}

// The device refuses the second call, so GetViewport still answers the first rectangle. The answer
// is reset afterwards so later calls succeed.
TEST_F(Viewports, ARefusedViewportLeavesThePreviousOne) {
    impl->SetViewport(10, 10, 100, 100);
    device.answer = gpu::kErrorInvalidCall;
    impl->SetViewport(20, 20, 200, 200);
    device.answer = gpu::kOk;
    EXPECT_EQ(impl->GetViewport(), (TRect{10, 10, 100, 100}));
}

// A clip that is short of the screen on any single edge turns the scissor test on; one that equals
// or exceeds the screen turns it off.
TEST_F(Viewports, TheScissorTestIsOffOnlyWhenTheClipCoversTheScreen) {
    const struct {
        const char* name;
        TRect clip;
        int64_t enabled;
    } cases[] = {
        {"the screen", {0, 0, kWidth, kHeight}, 0},
        {"left", {1, 0, kWidth, kHeight}, 1},
        {"top", {0, 1, kWidth, kHeight}, 1},
        {"right", {0, 0, kWidth - 1, kHeight}, 1},
        {"bottom", {0, 0, kWidth, kHeight - 1}, 1},
        {"larger than the screen", {-5, -5, kWidth + 5, kHeight + 5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        impl->SetClipRect(c.clip);
        EXPECT_EQ(device.LastRenderState(gpu::ScissorTestEnable), c.enabled);
    }
}

// The offset is added to both edges on each axis: 10 + 64 = 74, 20 + 8 = 28, 110 + 64 = 174 and
// 120 + 8 = 128.
TEST_F(Viewports, TheScissorRectangleIsMovedByTheLetterboxOffset) {
    screen.offset = {64, 8};
    impl->SetClipRect(TRect{10, 20, 110, 120});
    ASSERT_FALSE(device.scissors.empty());
    const gpu::ScissorRect sent = device.scissors.back();
    EXPECT_EQ(sent.left, 74);
    EXPECT_EQ(sent.top, 28);
    EXPECT_EQ(sent.right, 174);
    EXPECT_EQ(sent.bottom, 128);
}

// Each stack keeps its one remaining entry when popped, so the getters still answer the full
// screen.
TEST_F(Viewports, ThePopOfTheLastEntryLeavesItInPlace) {
    renderer->SetViewport(TRect{0, 0, kWidth, kHeight});
    renderer->SetClipRect(TRect{0, 0, kWidth, kHeight});
    renderer->PopViewport();
    renderer->PopClipRect();
    EXPECT_EQ(renderer->GetViewport(), (TRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(renderer->GetClipRect(), (TRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(renderer->GetData()->viewports.size(), 1u);
    EXPECT_EQ(renderer->GetData()->clipRects.size(), 1u);

    // A push followed by a pop returns to the full-screen entry.
    renderer->PushViewport(TRect{100, 100, 200, 200});
    renderer->PushClipRect(TRect{120, 120, 180, 180});
    EXPECT_EQ(renderer->GetViewport(), (TRect{100, 100, 200, 200}));
    EXPECT_EQ(renderer->GetClipRect(), (TRect{120, 120, 180, 180}));
    renderer->PopViewport();
    renderer->PopClipRect();
    EXPECT_EQ(renderer->GetViewport(), (TRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(renderer->GetClipRect(), (TRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(device.scissors.back().right, kWidth); // the device clip follows the pop
}

// No clip was set in this test, so the stack is empty.
TEST_F(Viewports, AnEmptyClipStackAnswersAnEmptyRectangle) {
    EXPECT_EQ(renderer->GetClipRect(), TRect());
}

// Repeating the current clip or viewport draws nothing, yet each still sends one scissor or
// viewport. A different value first draws the pending triangle.
TEST_F(Viewports, TheSameClipOrViewportAgainKeepsTheBatchButStillReachesTheDevice) {
    renderer->SetOption("initcache", "1");
    renderer->SetViewport(TRect{0, 0, kWidth, kHeight});
    renderer->SetClipRect(TRect{0, 0, 500, 500});
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    T2dVertex triangle[3] = {};
    auto drawOne = [&] { renderer->DrawVertices(4, TVertexArray(triangle, 3)); };
    drawOne();
    // The recording is cleared after the first triangle, so the counts below hold only what the
    // repeated calls send.
    device.Forget();
    device.scissors.clear();
    device.viewports.clear();
    renderer->SetClipRect(TRect{0, 0, 500, 500});
    renderer->SetViewport(TRect{0, 0, kWidth, kHeight});
    EXPECT_TRUE(device.CallsOf(Kind::Draw).empty());
    EXPECT_EQ(device.scissors.size(), 1u);
    EXPECT_EQ(device.viewports.size(), 1u);
    renderer->SetClipRect(TRect{0, 0, 400, 400});
    EXPECT_EQ(device.CallsOf(Kind::Draw).size(), 1u);
    // The Draw count keeps adding up from the clear, so the viewport change brings it to 2.
    drawOne();
    renderer->SetViewport(TRect{0, 0, 512, 384});
    EXPECT_EQ(device.CallsOf(Kind::Draw).size(), 2u);
    renderer->End2d();
    renderer->EndDraw(true);
}

// The projection spans only the on-screen part of the viewport, in viewport coordinates. For "past
// the top left", x runs from 0 to 300 on screen, which is 100 to 400 inside a viewport that starts
// at -100, and y runs from 20 to 220 in the same way. For "past the bottom right", the visible
// size is 124 by 68.
TEST_F(Viewports, TheOrthoProjectionCoversTheVisiblePartOfTheViewport) {
    const struct {
        const char* name;
        TRect viewport;
        float left, right, bottom, top;
    } cases[] = {
        {"whole screen", {0, 0, kWidth, kHeight}, 0, kWidth, kHeight, 0},
        {"inner", {100, 50, 300, 250}, 0, 200, 200, 0},
        {"past the top left", {-100, -20, 300, 200}, 100, 400, 220, 20},
        {"past the bottom right", {900, 700, 1100, 800}, 0, 124, 68, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        impl->SetViewport(c.viewport.left, c.viewport.top, c.viewport.right, c.viewport.bottom);
        renderer->SetOrthoProjection(0.0f, 1.0f);
        TMat4 sent, want;
        renderer->GetProjectionMatrix(sent);
        want.SetOrthoOffCenter(c.left, c.right, c.bottom, c.top, 0.0f, 1.0f);
        // Each row is compared field by field, within float tolerance.
        for (int row = 0; row < 4; ++row) {
            EXPECT_FLOAT_EQ(sent[row].x, want[row].x) << "row " << row;
            EXPECT_FLOAT_EQ(sent[row].y, want[row].y) << "row " << row;
            EXPECT_FLOAT_EQ(sent[row].z, want[row].z) << "row " << row;
            EXPECT_FLOAT_EQ(sent[row].w, want[row].w) << "row " << row;
        }
    }
}

// The clear first sends a viewport at x 0 covering the whole screen, without the offset. It then
// restores the set viewport, moved to 100 + 64 = 164.
TEST_F(Viewports, TheDepthClearCoversTheScreenAndRestoresTheViewport) {
    screen.offset = {64, 0};
    impl->SetViewport(100, 100, 200, 200);
    // After this clear, the two viewports recorded are only those sent by ClearZBuffer.
    device.viewports.clear();
    renderer->ClearZBuffer(0.5f);
    ASSERT_EQ(device.viewports.size(), 2u);
    EXPECT_EQ(device.viewports[0].x, 0u);
    EXPECT_EQ(device.viewports[0].width, static_cast<uint32_t>(kWidth));
    EXPECT_EQ(device.viewports[0].height, static_cast<uint32_t>(kHeight));
    EXPECT_EQ(device.viewports[1].x, 164u);
    EXPECT_EQ(device.viewports[1].width, 100u);
    const auto clears = device.CallsOf(Kind::Clear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].type, static_cast<uint32_t>(gpu::ClearZBuffer));
}

TEST_F(Viewports, TheMousePositionLosesTheLetterboxOffset) {
    int32_t x = 0, y = 0;
    // With offset 0 this reads a baseline, so the test need not know where the cursor is.
    TRendererImpl::GetMousePosition(x, y);
    const int32_t plainX = x, plainY = y;
    screen.offset = {64, 16};
    TRendererImpl::GetMousePosition(x, y);
    EXPECT_EQ(x, plainX - 64);
    EXPECT_EQ(y, plainY - 16);
    // -1 moves nothing and answers where the cursor is.
    x = -1;
    // The y of 500 is also overwritten: both coordinates come back as the position read, less the
    // offset.
    y = 500;
    TRendererImpl::SetMousePosition(x, y);
    EXPECT_EQ(x, plainX - 64);
    EXPECT_EQ(y, plainY - 16);
}

// The "failure" option writes exactly one log line naming the value it was given.
TEST_F(Viewports, OptionsReachingTheDeviceSide) {
    EXPECT_EQ(impl->GetOption("gfxnull"), KString("0"));
    EXPECT_EQ(impl->GetOption("fps"), KString(""));
    impl->SetOption("failure", "texture:create");
    EXPECT_EQ(CountInLog("DirectX Failure: texture:create"), 1);
}

} // namespace
