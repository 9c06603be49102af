// An image drawn for real on Mesa's software OpenGL and read back: it lands
// where its own transform says.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/surfacetexture.h"
#include "game/objects/staticimage.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;

constexpr int32_t kWidth = 240, kHeight = 200;
constexpr int32_t kSide = 64, kCell = 8;

// Opaque cells of 8 by 8 pixels, each of its own colour, so that filtering
// inside a cell cannot change what a cell's middle shows.
uint32_t CellColor(int32_t cx, int32_t cy) {
    return 0xFF000000u | static_cast<uint32_t>(cx * 30 + 10) << 16 |
           static_cast<uint32_t>(cy * 30 + 10) << 8 | 0x40u;
}

class StaticImageGl : public testsupport::GlRenderTest {
protected:
    StaticImageGl() : GlRenderTest("image", kWidth, kHeight) {}
};

TEST_F(StaticImageGl, ATurnedScaledPictureLandsWhereItsTransformSays) {

    std::vector<TColor32> picture(kSide * kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            picture[y * kSide + x] = CellColor(x / kCell, y / kCell);
    auto surface = testsupport::BlankSurface(kSide, kSide);
    ASSERT_TRUE(surface->GetData()->SetPixels(kSide, kSide, picture.data()));

    StaticImage image;
    image.SetTexture(surface);
    image.SetPositionF(100.0f, 100.0f, true);
    image.SetAngle(static_cast<float>(M_PI / 2));
    image.SetScale(2.0f);

    const std::vector<uint32_t> frame = Frame([&] { image.Draw(1.0f); });

    // Where the transform puts each cell's middle; the corners come from the
    // image's own draw record.
    TVec2 corners[4];
    surface->GetCorners(image.draw, corners, nullptr);
    auto at = [&](float u, float v) {
        const float sx =
            corners[0].x + (corners[1].x - corners[0].x) * u + (corners[3].x - corners[0].x) * v;
        const float sy =
            corners[0].y + (corners[1].y - corners[0].y) * u + (corners[3].y - corners[0].y) * v;
        return frame[static_cast<size_t>(std::floor(sy)) * kWidth +
                     static_cast<size_t>(std::floor(sx))];
    };
    for (int32_t cy = 0; cy < kSide / kCell; ++cy)
        for (int32_t cx = 0; cx < kSide / kCell; ++cx) {
            const float u = (cx + 0.5f) / (kSide / kCell), v = (cy + 0.5f) / (kSide / kCell);
            EXPECT_EQ(at(u, v), CellColor(cx, cy)) << "cell " << cx << "," << cy;
        }
    // Turned by a quarter at twice the size, the picture fills 128 by 128
    // pixels about (100, 100), and its top-left cell went to the top-right.
    EXPECT_NEAR(std::fabs(corners[2].x - corners[0].x), 128.0f, 0.01f);
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 100.0f, 0.01f);
    EXPECT_NEAR((corners[0].y + corners[2].y) / 2, 100.0f, 0.01f);
    EXPECT_EQ(frame[40 * kWidth + 160], CellColor(0, 0));
    EXPECT_EQ(frame[100 * kWidth + 30], 0xFF000000u) << "outside the picture";
}

} // namespace
