// Blend modes drawn for real on Mesa's software OpenGL, read back and
// compared with the blend arithmetic.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/quadvertices.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "tests/support/glwindow.h"
#include "tests/support/spritestate.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr uint32_t kBackground = 0xFF336699; // red 0x33, green 0x66, blue 0x99
const TColor kSource(0.8f, 0.6f, 0.2f, 1.0f);
// The quad's vertex alpha. Expected truncates it to a byte, 0.5 * 255 giving 127, so the blend
// weight is 127/255.
constexpr float kAlpha = 0.5f;

// Opens a window on software OpenGL, sets a full-window viewport and a projection with the origin
// at the top left. TearDown destroys the renderer before shutting down the frame layer.
class BlendPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::OpenGlWindow("blend", kWidth, kHeight));
        device = gpu::GetDevice();
        ASSERT_NE(device, nullptr);
        impl = TRenderer::Instance()->GetImpl();
        ASSERT_EQ(device->SetViewport({0, 0, kWidth, kHeight, 0.0f, 1.0f}), gpu::kOk);
        TMat4 projection;
        // With bottom kHeight and top 0, y grows downward, so pixel (20, 20) lies inside the quad
        // drawn over (10, 10)..(30, 30).
        impl->SetProjectionMatrix(projection.SetOrthoOffCenter(0, kWidth, kHeight, 0, 0, 1));
    }
    void TearDown() override {
        TRenderer::Destroy();
        platform::FrameLayer::Get().Shutdown(0);
    }

    // Clears to the background, draws the source quad over (10, 10)..(30, 30)
    // in the mode and reads the pixel at (x, y), as red, green, blue bytes.
    std::array<int, 3> DrawAndRead(int32_t mode, int32_t x, int32_t y) {
        EXPECT_EQ(device->Clear(gpu::ClearTarget, kBackground, 1.0f, 0), gpu::kOk);
        testsupport::SetSpriteState(impl, mode);
        impl->SetTexture(TTextureRef());
        impl->ApplyState();
        const TVec2 corners[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
        const TVec2 uv[2] = {{0, 0}, {1, 1}};
        T2dVertex quad[4];
        BuildQuadVertices(quad, corners, uv, kAlpha, kSource);
        // A triangle fan of two triangles covers the four corners in order.
        EXPECT_EQ(device->DrawPrimitiveUp(gpu::Primitive::TriangleFan, 2, gpu::FormatColorTex, quad,
                                          sizeof(T2dVertex)),
                  gpu::kOk);
        uint8_t rgba[4] = {};
        EXPECT_TRUE(gpu::ReadPixels(x, y, 1, 1, kHeight, rgba));
        return {rgba[0], rgba[1], rgba[2]};
    }

    gpu::Device* device = nullptr;
    TRendererImpl* impl = nullptr;
};

// For red in normal mode: source 204/255 = 0.8 and destination 0x33/255 = 0.2 give 0.8 * 127/255 +
// 0.2 * 128/255, about 0.499, or 127 as a byte.
float Expected(int32_t mode, float source, float destination) {
    const float a = static_cast<float>(static_cast<int>(kAlpha * 255.0f)) / 255.0f;
    switch (mode) {
    case kBlendNormal:
        return source * a + destination * (1.0f - a);
    case kBlendOpaque:
        return source;
    case kBlendAdditive:
        return std::min(1.0f, source * a + destination);
    case kBlendSubtractive:
        return destination * (1.0f - source);
    case kBlendMultiplicative:
        return destination * source;
    }
    // A mode outside the five gives -1, which no byte reading can come near.
    return -1.0f;
}

TEST_F(BlendPixels, ModesZeroToFourBlendOverTheBackground) {
    const float background[3] = {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f};
    // Each source channel is truncated to a whole byte before blending; green, for example, is 0.6
    // * 255 = 153.
    const float source[3] = {static_cast<int>(kSource.r * 255.0f) / 255.0f,
                             static_cast<int>(kSource.g * 255.0f) / 255.0f,
                             static_cast<int>(kSource.b * 255.0f) / 255.0f};
    for (int32_t mode = kBlendNormal; mode <= kBlendMultiplicative; ++mode) {
        SCOPED_TRACE(testing::Message() << "blend mode " << mode);
        const std::array<int, 3> pixel = DrawAndRead(mode, 20, 20);
        for (int channel = 0; channel < 3; ++channel) {
            const float expected = Expected(mode, source[channel], background[channel]) * 255.0f;
            // A tolerance of 2 allows for rounding in the blend.
            EXPECT_NEAR(pixel[channel], expected, 2.0) << "channel " << channel;
        }
        // Outside the quad, and counted from the top: the background is untouched.
        const std::array<int, 3> outside = DrawAndRead(mode, 20, kHeight - 20);
        EXPECT_EQ(outside, (std::array<int, 3>{0x33, 0x66, 0x99}));
    }
}

} // namespace
