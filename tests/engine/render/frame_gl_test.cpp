// Frames, render targets, captures and per-pixel lighting drawn for real on
// Mesa's software OpenGL and read back.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/quadvertices.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/surfacetexture.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "tests/support/glwindow.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

// The window, the screen size and the full-screen viewport all use these sizes; the 300 by 200
// render target is smaller, so screen rows 200 to 239 keep the clear colour around it.
constexpr int32_t kWidth = 320, kHeight = 240;
// Pixels as ReadTarget returns them: alpha in the top byte, then red, green and blue, the order
// the lighting check unpacks with shifts of 16, 8 and 0.
constexpr uint32_t kRed = 0xFFFF0000, kBlack = 0xFF000000, kBlue = 0xFF0000FF;

class FrameGl : public ::testing::Test {
protected:
    // Each test gets a real window and device; a failed assertion here skips the test body before
    // the renderer is touched.
    void SetUp() override {
        ASSERT_TRUE(testsupport::OpenGlWindow("frames", kWidth, kHeight));
        device = gpu::GetDevice();
        ASSERT_NE(device, nullptr);
        TRendererImpl::SetScreenSize(kWidth, kHeight);
        renderer = TRenderer::Instance();
        impl = renderer->GetImpl();
        impl->SetViewport(0, 0, kWidth, kHeight);
    }
    void TearDown() override {
        // The renderer singleton goes first, then the frame layer behind the window SetUp opened.
        TRenderer::Destroy();
        platform::FrameLayer::Get().Shutdown(0);
    }

    // Opaque, untextured, no depth, no culling, projected over width x height from the top-left.
    void FlatState(int32_t width, int32_t height) {
        impl->SetBlendMode(kBlendOpaque);
        impl->SetColorWrite(true);
        impl->SetAlphaWrite(true);
        impl->SetAlphaTestRef(0);
        impl->SetCullMode(kCullNone);
        impl->SetDepthTest(false);
        impl->SetDepthWrite(false);
        impl->SetTexture(TTextureRef());
        TMat4 projection;
        // Left 0, right width, bottom height, top 0: y grows downwards, so Quad(10, 20, 40, 50)
        // starts 10 pixels from the left and 20 rows from the top, with row 50 already outside it.
        impl->SetProjectionMatrix(projection.SetOrthoOffCenter(
            0, static_cast<float>(width), static_cast<float>(height), 0, 0, 1));
    }

    void Quad(float left, float top, float right, float bottom, const TColor& color) {
        // Corners run top-left, top-right, bottom-right, bottom-left, and the UV pair spans the
        // whole texture, so a textured quad of 300 by 200 shows the full target one texel per
        // pixel.
        const TVec2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        const TVec2 uv[2] = {{0, 0}, {1, 1}};
        T2dVertex quad[4];
        BuildQuadVertices(quad, corners, uv, 1.0f, color);
        impl->DrawVertices(6, TVertexArray(quad, 4));
    }

    // Reads whichever target is bound at the time, rows from the top, so pixel (x, y) sits at y *
    // width + x; a failed read is recorded as a failure and the zeroed vector is still returned.
    std::vector<uint32_t> Read(int32_t width, int32_t height) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        EXPECT_EQ(device->ReadTarget(0, 0, width, height, pixels.data()), gpu::kOk);
        return pixels;
    }

    gpu::Device* device = nullptr;
    TRenderer* renderer = nullptr;
    TRendererImpl* impl = nullptr;
};

TEST_F(FrameGl, ARenderTargetHoldsWhatWasDrawnFromTheTopLeft) {
    auto target = testsupport::BlankSurface(300, 200, TSurfaceTexture::kRenderTarget);
    ASSERT_TRUE(renderer->BeginRenderTarget(target));
    ASSERT_EQ(device->Clear(gpu::ClearTarget | gpu::ClearZBuffer, kBlack, 1.0f, 0), gpu::kOk);
    FlatState(300, 200);
    Quad(10, 20, 40, 50, TColor(1, 0, 0, 1));
    // Read before EndRenderTarget so the pixels come from the target, not the back buffer.
    const std::vector<uint32_t> pixels = Read(300, 200);
    renderer->EndRenderTarget();
    // (15, 25) lies inside the quad and (10, 20) is its top-left corner, both red; (10, 19) is
    // just above it and (39, 50) just below its bottom edge, both black.
    EXPECT_EQ(pixels[25 * 300 + 15], kRed);
    EXPECT_EQ(pixels[20 * 300 + 10], kRed);
    EXPECT_EQ(pixels[19 * 300 + 10], kBlack);
    EXPECT_EQ(pixels[50 * 300 + 39], kBlack);
    // A target stored bottom-up would put rows 20 to 49 at rows 150 to 179, making (15, 175) red.
    EXPECT_EQ(pixels[175 * 300 + 15], kBlack); // not turned over
    EXPECT_EQ(pixels[199 * 300 + 299], kBlack);

    // Drawn as a texture on the screen, the target keeps its top at the top.
    ASSERT_TRUE(renderer->BeginDraw());
    device->Clear(gpu::ClearTarget, kBlue, 1.0f, 0);
    FlatState(kWidth, kHeight);
    impl->SetTexture(target);
    // The quad samples the target over 300 by 200 screen pixels, leaving the blue clear below row
    // 200 and right of column 300.
    Quad(0, 0, 300, 200, TColor(1, 1, 1, 1));
    const std::vector<uint32_t> screen = Read(kWidth, kHeight);
    renderer->EndDraw(false);
    // Row 25 red and row 175 black on screen as well, so sampling the target as a texture does not
    // flip it either; row 210 lies below it.
    EXPECT_EQ(screen[25 * kWidth + 15], kRed);
    EXPECT_EQ(screen[175 * kWidth + 15], kBlack);
    EXPECT_EQ(screen[210 * kWidth + 15], kBlue);
}

TEST_F(FrameGl, ACaptureTextureReceivesTheFrameOnce) {
    auto capture = testsupport::BlankSurface(kWidth, kHeight);
    // Setting the field asks the renderer to copy the next finished frame into this surface.
    renderer->GetData()->captureTexture = capture;
    // A red frame and then a green one: if the capture were taken on both frames, (15, 25) would
    // read green.
    for (const TColor& color : {TColor(1, 0, 0, 1), TColor(0, 1, 0, 1)}) {
        ASSERT_TRUE(renderer->BeginDraw());
        device->Clear(gpu::ClearTarget, kBlue, 1.0f, 0);
        FlatState(kWidth, kHeight);
        Quad(10, 20, 40, 50, color);
        renderer->EndDraw(false);
    }
    // EndDraw clears the request after the first frame, which is why the second frame leaves the
    // surface alone.
    EXPECT_EQ(renderer->GetCaptureTexture(), nullptr);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    // pitch counts TColor32 elements per row, as the indexing below uses it.
    ASSERT_TRUE(capture->Lock(pixels, pitch));
    EXPECT_EQ(pixels[25 * pitch + 15].argb, kRed); // the first frame, not the second
    EXPECT_EQ(pixels[100 * pitch + 100].argb, kBlue);
    capture->Unlock();
}

TEST_F(FrameGl, PerPixelLightingOfAFlatQuadFollowsTheFormula) {
    // The ramp: dark where the surface turns from the light, light where it faces it.
    auto ramp = testsupport::BlankSurface(2, 2);
    auto object = testsupport::BlankSurface(2, 2);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(ramp->Lock(pixels, pitch));
    // Row-major texels: the first, 0x40 grey, is what the edge-on quad reads, and the last, white,
    // is full light, as the two expectations below use.
    const uint32_t rampTexels[4] = {0xFF404040, 0xFF808080, 0xFF808080, 0xFFFFFFFF};
    for (int i = 0; i < 4; ++i)
        pixels[i] = TColor32(rampTexels[i]);
    ramp->Unlock();
    ASSERT_TRUE(object->Lock(pixels, pitch));
    for (int i = 0; i < 4; ++i)
        pixels[i] = TColor32(0xFFFF8040);
    object->Unlock();

    // A reset followed by ResetFinished builds the normal cube map that per-pixel lighting needs;
    // without the pair it stays 0 and the assertion stops the test.
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
    TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
    ASSERT_NE(impl->GetNormalCubeMap(), 0u);
    ASSERT_TRUE(renderer->BeginDraw());
    device->Clear(gpu::ClearTarget, kBlack, 1.0f, 0);
    FlatState(kWidth, kHeight);
    TLight light;
    light.direction = TVec3{0.0f, 0.0f, 1.0f};
    light.diffuse = TColor(1.0f, 1.0f, 0.5f, 1.0f);
    impl->SetLight(0, light);
    TMaterial material;
    material.diffuse = TColor(0.8f, 0.6f, 1.0f, 1.0f);
    impl->SetMaterial(material);
    impl->SetTexture(object);
    impl->SetRampTexture(ramp);
    impl->SetShadeMode(kShadePerPixelLighting);
    // One quad turns 37 degrees from the light (a full 1.0 would wrap to the
    // ramp's first texel), one is edge-on to it.
    auto quad = [&](float left, float nx, float nz) {
        TNormalVertex v[6];
        const float corners[6][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 0}, {40, 40}, {0, 40}};
        for (int i = 0; i < 6; ++i)
            v[i] = {left + corners[i][0], 20 + corners[i][1], 0.5f, nx, 0, nz,
                    corners[i][0] / 40,   corners[i][1] / 40};
        impl->DrawVertices(4, TVertexArray(v, 6));
    };
    quad(10, 0.6f, -0.8f);
    quad(100, 1.0f, 0.0f);
    const std::vector<uint32_t> screen = Read(kWidth, kHeight);
    renderer->EndDraw(false);

    auto expect = [&](uint32_t pixel, float ramp) {
        const float object[3] = {1.0f, 128 / 255.0f, 64 / 255.0f};
        const float lightColor[3] = {1.0f, 1.0f, 0.5f}, materialColor[3] = {0.8f, 0.6f, 1.0f};
        for (int channel = 0; channel < 3; ++channel) {
            const int shift = 16 - channel * 8;
            const float got = static_cast<float>((pixel >> shift) & 0xFF);
            // For the lit quad's red: 255 * 1 * 0.8 * 1 * 1 = 204; green is 255 * 0.6 * 128/255,
            // about 76.8; blue is 255 * 0.5 * 64/255 = 32. The edge-on quad scales each by 64/255,
            // red to about 51.
            const float want =
                255.0f * lightColor[channel] * materialColor[channel] * object[channel] * ramp;
            EXPECT_NEAR(got, want, 3.0f) << "channel " << channel;
        }
    };
    SCOPED_TRACE("towards the light");
    // (30, 40) lies in the first quad, x 10 to 50 and y 20 to 60, and (120, 40) in the second, x
    // 100 to 140.
    expect(screen[40 * kWidth + 30], 1.0f);
    SCOPED_TRACE("edge-on");
    expect(screen[40 * kWidth + 120], 64 / 255.0f);
}

} // namespace
