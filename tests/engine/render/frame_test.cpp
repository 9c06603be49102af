/*
 * Drives the renderer against the fixture's recording device rather than a GPU: setting
 * device.answer chooses what the device returns, Forget empties the call record, and CallsOf lists
 * the recorded calls of one kind. Device events go through the static
 * TRendererImpl::OnDeviceEvent, so each test sets up the order of Lost, Reset and ResetFinished it
 * needs before checking frames, the loader, the normal cube map, render targets and captures.
 */
#include <gtest/gtest.h>

#include "engine/assets/loader.h"
#include "engine/render/rendererdata.h"
#include "engine/render/surfacetexture.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;
using Kind = gpu::RecordingDevice::Kind;

class Frames : public RenderFixture {};

TEST_F(Frames, ALostDeviceStopsFramesUntilTheNextReset) {
    device.answer = gpu::kErrorDeviceLost;
    // The first failed BeginScene is logged exactly once and leaves the renderer refusing frames.
    EXPECT_FALSE(renderer->BeginDraw());
    EXPECT_EQ(CountInLog("TRenderer::BeginDraw: D3DERR_DEVICELOST on BeginScene"), 1);
    device.answer = gpu::kOk;
    // A healthy answer alone is not enough: frames stay refused, and draws are dropped before they
    // reach the device, until a reset has finished.
    EXPECT_FALSE(renderer->BeginDraw());
    TColorVertex triangle[3];
    device.Forget();
    impl->DrawVertices(4, TVertexArray(triangle, 3));
    EXPECT_TRUE(device.CallsOf(Kind::Draw).empty());
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
    // Reset followed by ResetFinished lets frames start again.
    ASSERT_TRUE(renderer->BeginDraw());
    renderer->EndDraw(false);
}

TEST_F(Frames, LostEventsPauseTheLoaderOnceAndTheResetResumesIt) {
    TLoader loader;
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Lost);
    // One Lost event pauses the loader; the repeated Lost, Destroyed and Created events that
    // follow keep it paused.
    EXPECT_FALSE(loader.IsRunning());
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Lost);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Destroyed);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Created);
    EXPECT_FALSE(loader.IsRunning());
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
    EXPECT_TRUE(loader.IsRunning());
    // Paused once, so a single resume gave the work mutex back: pausing works again.
    TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Lost);
    EXPECT_FALSE(loader.IsRunning());
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
    EXPECT_TRUE(loader.IsRunning());
}

TEST_F(Frames, TheCubeMapIsBuiltOnceAfterAResetAndGoesWithTheDevice) {
    TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished); // not after a reset
    EXPECT_EQ(impl->GetNormalCubeMap(), 0u);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
    const auto cube = impl->GetNormalCubeMap();
    ASSERT_NE(cube, 0u);
    // Six uploads, one per cube face; the record is never cleared, so the second reset below adds
    // none and keeps the same handle.
    EXPECT_EQ(device.CallsOf(Kind::UploadTexture).size(), 6u);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
    EXPECT_EQ(impl->GetNormalCubeMap(), cube);
    EXPECT_EQ(device.CallsOf(Kind::UploadTexture).size(), 6u);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Lost);
    // Losing the device releases the handle.
    EXPECT_EQ(impl->GetNormalCubeMap(), 0u);
}

TEST_F(Frames, RenderTargetsNeedTheirFlagAndRestoreTheBackBuffer) {
    // A surface created without kRenderTarget is refused.
    EXPECT_FALSE(renderer->BeginRenderTarget(testsupport::BlankSurface(30, 20)));
    auto target = testsupport::BlankSurface(30, 20, TSurfaceTexture::kRenderTarget);
    device.Forget();
    ASSERT_TRUE(renderer->BeginRenderTarget(target));
    const auto bound = device.CallsOf(Kind::RenderTarget);
    ASSERT_EQ(bound.size(), 1u);
    // Exactly one bind, naming the surface's device texture.
    EXPECT_EQ(bound[0].index, target->GetData()->GetDeviceTexture());
    EXPECT_EQ(bound[0].value, 0u); // as large as its allocation: no depth buffer of its own
    // The viewport follows the target: its last recorded value is the target's width, 30.
    EXPECT_EQ(device.CallsOf(Kind::Viewport).back().value, 30u);
    renderer->EndRenderTarget();
    // Ending the target rebinds index 0, the back buffer.
    EXPECT_EQ(device.CallsOf(Kind::RenderTarget).back().index, 0u);
}

TEST_F(Frames, ACaptureHappensOnceAndACaptureWithoutPixelsLogsEachFrame) {
    auto capture = testsupport::BlankSurface(4, 4);
    renderer->GetData()->captureTexture = capture;
    ASSERT_TRUE(renderer->BeginDraw());
    renderer->EndDraw(false);
    // A surface with pixels receives the frame and the request is cleared.
    EXPECT_EQ(renderer->GetCaptureTexture(), nullptr);

    renderer->GetData()->captureTexture = std::make_shared<testsupport::StubTexture>();
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(renderer->BeginDraw());
        renderer->EndDraw(false);
    }
    // A surface with no device surface logs the error on each frame and stays requested.
    EXPECT_EQ(CountInLog("Error getting the DX surface for a capture texture!"), 2);
    EXPECT_NE(renderer->GetCaptureTexture(), nullptr);
}

} // namespace
