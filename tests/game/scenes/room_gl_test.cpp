// A room drawn for real on Mesa's software OpenGL and read back: its cloud
// layer beneath, its objects in file order.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/surfacetexture.h"
#include "game/objects/object.h"
#include "game/scenes/clouds.h"
#include "game/scenes/room.h"
#include "game/objects/staticimage.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

using KS50::TColor32;

// Size of the rendered frame; every sampled point below lies inside it.
constexpr int32_t kWidth = 240, kHeight = 160;
// kSky fills the cloud back layer; kBlack is expected wherever nothing is drawn.
constexpr uint32_t kSky = 0xFF2040A0u, kBlack = 0xFF000000u;
// One colour per object, indexed in file order, so a sampled pixel shows which object lies on top
// there.
constexpr uint32_t kColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFFFFFFu};

// Builds a w by h texture filled with one colour; the test fails if the pixels cannot be written.
KS50::TTextureRef Solid(int32_t w, int32_t h, uint32_t colour) {
    auto surface = testsupport::BlankSurface(w, h);
    std::vector<TColor32> pixels(size_t(w) * h, TColor32(colour));
    EXPECT_TRUE(surface->GetData()->SetPixels(w, h, pixels.data()));
    return surface;
}

class RoomGl : public testsupport::GlRenderTest {
protected:
    RoomGl() : GlRenderTest("room", kWidth, kHeight) {}
};

TEST_F(RoomGl, LaterObjectsCoverEarlierOnesAndCloudsLieBeneath) {
    TRoom room;
    room.LoadFromFile("::" QX_SOURCE_DIR "/tests/fixtures/scenes/drawn.xml");
    ASSERT_EQ(room.objects.size(), 3u);
    ASSERT_EQ(room.clouds.size(), 1u);
    room.AfterLoad();
    for (size_t i = 0; i < room.objects.size(); ++i)
        room.objects[i]->image->SetTexture(Solid(60, 60, kColours[i]));
    TCloudLayers& layers = room.clouds[0]->layers;
    layers.back.SetTexture(Solid(200, 100, kSky));
    // With the 200 by 100 back layer at the origin, (150,10) and (10,10) fall on sky and
    // (150,130), below its bottom edge, stays black.
    layers.back.SetPositionF(0.0f, 0.0f, false);

    const std::vector<uint32_t> frame = Frame([&] { room.Draw(); });
    EXPECT_EQ(At(frame, 25, 25), kColours[0]) << "the first object alone";
    EXPECT_EQ(At(frame, 50, 50), kColours[1]) << "the second over the first";
    EXPECT_EQ(At(frame, 70, 70), kColours[2]) << "the third over both";
    EXPECT_EQ(At(frame, 110, 110), kColours[2]);
    EXPECT_EQ(At(frame, 150, 10), kSky) << "the clouds beneath";
    EXPECT_EQ(At(frame, 10, 10), kSky);
    EXPECT_EQ(At(frame, 150, 130), kBlack) << "outside the clouds' rectangle";
}

} // namespace
