// A turned scene object hit-tested for real: the pixel under the point is
// rendered into a small target on Mesa's software OpenGL and read back.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/objects/object.h"
#include "game/objects/staticimage.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;

constexpr int32_t kSide = 32;

class ObjectHitTestGl : public testsupport::GlRenderTest {
protected:
    ObjectHitTestGl() : GlRenderTest("object hit test", 64, 64) {}
};

TEST_F(ObjectHitTestGl, ATurnedPictureIsHitOnlyWhereItIsOpaque) {
    // The left half opaque, the right half transparent.
    std::vector<TColor32> picture(kSide * kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            picture[y * kSide + x] = x < kSide / 2 ? 0xFF20C040u : 0x0020C040u;
    auto surface = testsupport::BlankSurface(kSide, kSide);
    ASSERT_TRUE(surface->GetData()->SetPixels(kSide, kSide, picture.data()));

    TObject object;
    object.x = 100;
    object.y = 100;
    object.angle = static_cast<float>(M_PI / 4);
    object.image = std::make_unique<StaticImage>();
    object.image->SetTexture(surface);
    object.DrawTree();
    object.image->UpdateTransform();

    // The screen point that shows picture point (u, v), 0 to 1 across it.
    TVec2 corners[4];
    surface->GetCorners(object.image->draw, corners, nullptr);
    const auto at = [&](float u, float v) {
        return std::pair<int32_t, int32_t>(
            static_cast<int32_t>(std::floor(corners[0].x + (corners[1].x - corners[0].x) * u +
                                            (corners[3].x - corners[0].x) * v)),
            static_cast<int32_t>(std::floor(corners[0].y + (corners[1].y - corners[0].y) * u +
                                            (corners[3].y - corners[0].y) * v)));
    };
    const struct {
        const char* what;
        float u, v;
        bool hit;
    } cases[] = {
        {"opaque middle of the left half", 0.25f, 0.5f, true},
        {"opaque near a corner", 0.1f, 0.85f, true},
        {"transparent middle of the right half", 0.75f, 0.5f, false},
        {"transparent near a corner", 0.9f, 0.15f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [x, y] = at(c.u, c.v);
        EXPECT_EQ(object.HitTest(x, y, true), c.hit) << x << "," << y;
    }
    // A point in the turned picture's bounding box but outside the picture.
    const auto [cornerX, cornerY] = at(-0.1f, 0.5f);
    EXPECT_FALSE(object.HitTest(cornerX, cornerY, true));

    // Alpha and visibility play no part once the picture is turned.
    object.alpha = 0.0f;
    object.visible = false;
    object.checkOnlyBounds = true;
    const auto [x, y] = at(0.25f, 0.5f);
    EXPECT_TRUE(object.HitTest(x, y, true));
}

} // namespace
