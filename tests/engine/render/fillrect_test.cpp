/*
 * Exercises FillRect on the screen and into textures, and TRect arithmetic at the integer limits.
 * Screen fills are judged by the Draw calls the recording device logs, which Forget clears before
 * each fill. Texture fills are judged by locking the surface and counting pixels that became
 * nonzero. SetUp fixes the screen at 640 by 480, which decides what lies off screen.
 */
#include <gtest/gtest.h>

#include "engine/render/rendererdata.h"
#include "engine/render/surfacetexture.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
using Kind = platform::gpu::RecordingDevice::Kind;

class RendererFillRect : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        renderer->SetOption("width", "640");
        renderer->SetOption("height", "480");
    }

    // The pixels of the target that the fill changed.
    static int CountFilled(const TTextureRef& target, TRect& bounds) {
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        if (!target->Lock(pixels, pitch)) return -1;
        int count = 0;
        bounds = {target->GetWidth(), target->GetHeight(), 0, 0};
        for (int32_t y = 0; y < target->GetHeight(); ++y)
            for (int32_t x = 0; x < target->GetWidth(); ++x) {
                if (!pixels[y * pitch + x].argb) continue;
                ++count;
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y),
                          std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1)};
            }
        target->Unlock();
        return count;
    }
};

TEST_F(RendererFillRect, OnTheScreenDrawsOnlyWhatOverlapsTheViewportAndTheScreen) {
    struct Case {
        TRect viewport, rect;
        size_t draws;
    } cases[] = {
        {{0, 0, 640, 480}, {10, 10, 100, 50}, 1},
        {{0, 0, 640, 480}, {700, 0, 800, 10}, 0}, // wholly right of the screen
        {{0, 0, 640, 480}, {-50, -50, -1, 10}, 0},
        {{100, 100, 200, 200}, {150, 0, 300, 50}, 0}, // right of the viewport once offset
        {{100, 100, 200, 200}, {-20, -20, 20, 20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.left << "," << c.rect.top);
        renderer->PushViewport(c.viewport);
        device.Forget();
        renderer->FillRect(c.rect, TColor(0.0f, 0.0f, 0.0f, 1.0f), TTextureRef());
        EXPECT_EQ(device.CallsOf(Kind::Draw).size(), c.draws);
        renderer->PopViewport();
    }
}

TEST_F(RendererFillRect, AFillMakesTheNext2dBeginRestoreTheProjection) {
    renderer->GetData()->projection2dSet = true;
    renderer->FillRect(TRect{0, 0, 10, 10}, TColor(0.0f, 0.0f, 0.0f, 1.0f), TTextureRef());
    EXPECT_FALSE(renderer->GetData()->projection2dSet);
}

TEST_F(RendererFillRect, IntoATextureClampsTheRectangleToIt) {
    struct Case {
        TRect rect;
        int filled;
        TRect bounds;
    } cases[] = {
        {{-2, -2, 3, 3}, 9, {0, 0, 3, 3}},
        {{6, 4, 20, 20}, 4, {6, 4, 8, 6}},
        {{9, 0, 12, 2}, 0, {}}, // starts beyond the width
        {{0, 0, 4, -1}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.left << "," << c.rect.top);
        auto target = testsupport::BlankSurface(8, 6);
        renderer->FillRect(c.rect, TColor(1.0f, 0.0f, 0.0f, 1.0f), target);
        TRect bounds;
        EXPECT_EQ(CountFilled(target, bounds), c.filled);
        if (c.filled) {
            EXPECT_EQ(bounds, c.bounds);
        }
    }
    EXPECT_TRUE(device.CallsOf(Kind::Draw).empty());
}

TEST_F(RendererFillRect, ARenderTargetThatCannotBeBegunIsLoggedAndLeavesTheStacks) {
    auto target = testsupport::BlankSurface(16, 16, TSurfaceTexture::kRenderTarget);
    renderer->PushViewport(TRect{0, 0, 320, 240});
    ASSERT_TRUE(renderer->BeginDraw()); // a render target cannot begin inside a frame
    renderer->FillRect(TRect{0, 0, 4, 4}, TColor(1.0f, 1.0f, 1.0f, 1.0f), target);
    renderer->EndDraw(true);
    EXPECT_EQ(CountInLog("Attempt to draw to a render target texture with FillRect, and "
                         "BeginRenderTarget() failed"),
              1);
    // The viewport pushed before the frame is still current, so the failed fill left the viewport
    // stack as it was.
    EXPECT_EQ(renderer->GetViewport(), (TRect{0, 0, 320, 240}));
}

} // namespace

// Corners and sizes from files may be extreme: the arithmetic stays in range.
TEST(TRectArithmetic, ExtremeCornersAndSizesClampInsteadOfOverflowing) {
    // Set takes a position and a size. INT32_MAX plus INT32_MAX clamps right to INT32_MAX, and -2
    // plus -INT32_MAX clamps bottom to INT32_MIN. The width of -2..INT32_MAX would be INT32_MAX +
    // 2, which also clamps. Set(10, 20, 30, 40) gives right 40 and height 40.
    TRect r;
    r.Set(INT32_MAX, -2, INT32_MAX, -INT32_MAX);
    EXPECT_EQ(r.right, INT32_MAX);
    EXPECT_EQ(r.bottom, INT32_MIN);
    EXPECT_EQ(TRect({-2, 0, INT32_MAX, 0}).Width(), INT32_MAX);
    r.Set(10, 20, 30, 40);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.Height(), 40);
}
