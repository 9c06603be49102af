// Cloud layers drawn for real on Mesa's software OpenGL: nothing shows
// outside their rectangle.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

#include "game/scenes/clouds.h"
#include "game/scenes/cloudsobject.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;

constexpr int32_t kWidth = 64, kHeight = 48;
constexpr uint32_t kBlack = 0xFF000000u;

class CloudsGl : public testsupport::GlRenderTest {
protected:
    CloudsGl() : GlRenderTest("clouds", kWidth, kHeight) {}

    // An opaque picture twice the screen's width.
    static TTextureRef Opaque(uint32_t color) {
        const int32_t side = 2 * kWidth;
        std::vector<TColor32> pixels(static_cast<size_t>(side) * side, TColor32(color));
        auto surface = testsupport::BlankSurface(side, side);
        EXPECT_TRUE(surface->GetData()->SetPixels(side, side, pixels.data()));
        return surface;
    }
    static void Dress(TCloudLayers& layers) {
        layers.back.SetTexture(Opaque(0xFF2040A0u));
        layers.back.SetPositionF(static_cast<float>(layers.x), static_cast<float>(layers.y), false);
        layers.layers[0].image.SetTexture(Opaque(0xFFC08020u));
    }
    // Pixels inside the rectangle that stayed black and outside that did not.
    int32_t Misplaced(const std::vector<uint32_t>& frame, const TRect& rect) const {
        int32_t wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const bool inside =
                    x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                if (inside == (At(frame, x, y) == kBlack)) ++wrong;
            }
        return wrong;
    }
};

TEST_F(CloudsGl, NothingShowsOutsideTheRectangle) {
    const struct {
        const char* rect;
        TRect shown;
    } cases[] = {
        {"10,8,30,20", {10, 8, 40, 28}},
        {"-5,-5,20,20", {0, 0, 15, 15}},
        {"10,8,0,20", {0, 0, 0, 0}},
        {"10,8,30,0", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect);
        TiXmlDocument document;
        document.Parse((std::string("<Clouds speed=\"3\" rect=\"") + c.rect + "\"/>").c_str());
        TClouds clouds;
        clouds.Load(document.RootElement());
        Dress(clouds.layers);
        clouds.Update(0.0f);
        EXPECT_EQ(Misplaced(Frame([&] { clouds.Draw(); }), c.shown), 0);

        TCloudsObject object;
        object.LoadFromXml(document.RootElement(), "");
        Dress(object.layers);
        object.Update(1.0f);
        EXPECT_EQ(Misplaced(Frame([&] { object.DrawSelf(); }), c.shown), 0);
    }
}

} // namespace
