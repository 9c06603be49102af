// Clip rectangles and scaled, letterboxed viewports drawn for real on Mesa's
// software OpenGL and read back.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/renderer.h"
#include "tests/support/glrendertest.h"

namespace {

using namespace KS50;

constexpr int32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kRed = 0xFFFF0000, kBlack = 0xFF000000;

class ViewportGl : public testsupport::GlRenderTest {
protected:
    ViewportGl() : GlRenderTest("viewports", kWidth, kHeight) {}

    // An untextured red quad over the whole virtual screen, through the
    // default 2D effect and the draw cache.
    void RedScreenQuad() {
        const float corners[4][2] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
        T2dVertex quad[4] = {};
        for (int i = 0; i < 4; ++i) {
            quad[i].x = corners[i][0];
            quad[i].y = corners[i][1];
            quad[i].z = 0.1f;
            quad[i].color = 0xFFFF0000;
        }
        renderer->DrawVertices(6, TVertexArray(quad, 4));
    }
};

TEST_F(ViewportGl, AClipRectangleStopsDrawingOutsideIt) {
    BeginBlackFrame();
    renderer->PushClipRect(TRect{50, 40, 150, 140});
    RedScreenQuad();
    renderer->PopClipRect(); // sends the batch under the clip
    const std::vector<uint32_t> clipped = EndFrame();

    const struct {
        int32_t x, y;
        uint32_t color;
    } expected[] = {{100, 90, kRed},    {50, 40, kRed},   {149, 139, kRed},
                    {49, 40, kBlack},   {50, 39, kBlack}, {150, 139, kBlack},
                    {149, 140, kBlack}, {10, 10, kBlack}, {300, 200, kBlack}};
    for (const auto& e : expected)
        EXPECT_EQ(At(clipped, e.x, e.y), e.color) << e.x << "," << e.y;
}

TEST_F(ViewportGl, AScaledViewportPutsTheScreenQuadWhereTheScaleSays) {
    screen.scaling = true;
    screen.scale = 0.5f;
    const struct {
        const char* name;
        std::pair<int32_t, int32_t> offset;
        int32_t left, top, width, height; // of the quad on the back buffer
    } cases[] = {
        {"no letterbox", {0, 0}, 0, 0, kWidth / 2, kHeight / 2},
        // The offset is scaled too, and the viewport is then cut to where its
        // unscaled extent, (20 + 160) / 0.5 by (10 + 120) / 0.5, would leave the
        // back buffer: width round(0.5 * 320) - 20, height round(0.5 * 240) - 10.
        {"letterboxed", {40, 20}, 20, 10, 140, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.offset = c.offset;
        renderer->SetViewport(TRect{0, 0, kWidth, kHeight});
        BeginBlackFrame();
        RedScreenQuad();
        const std::vector<uint32_t> pixels = EndFrame();
        const int32_t right = c.left + c.width, bottom = c.top + c.height;
        EXPECT_EQ(At(pixels, c.left, c.top), kRed);
        EXPECT_EQ(At(pixels, right - 1, bottom - 1), kRed);
        EXPECT_EQ(At(pixels, (c.left + right) / 2, (c.top + bottom) / 2), kRed);
        EXPECT_EQ(At(pixels, right, bottom - 1), kBlack);
        EXPECT_EQ(At(pixels, right - 1, bottom), kBlack);
        EXPECT_EQ(At(pixels, kWidth - 1, kHeight - 1), kBlack);
        if (c.left > 0) {
            EXPECT_EQ(At(pixels, c.left - 1, c.top), kBlack);
            EXPECT_EQ(At(pixels, c.left, c.top - 1), kBlack);
        }
    }
}

} // namespace
