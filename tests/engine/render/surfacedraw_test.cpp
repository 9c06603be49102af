// Surface textures drawn as sprites through the front end, as the recording
// device receives them: software culling against the clip rectangle, the
// blend override of a draw record, and the textures that draw nothing.

#include <gtest/gtest.h>

#include "engine/base/settingsmap.h"
#include "engine/render/drawparams.h"
#include "engine/render/rendererdata.h"
#include "engine/render/surfacetexture.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
using Kind = platform::gpu::RecordingDevice::Kind;

class SurfaceDraw : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        TRendererImpl::SetScreenSize(1024, 768);
        renderer->SetOption("initcache", "1");
        renderer->SetViewport(TRect{0, 0, 1024, 768});
        texture = testsupport::BlankSurface(20, 10);
    }
    void TearDown() override {
        SetSetting("fixdrawsprite", "");
        RenderFixture::TearDown();
    }
    // Sprites that reached the device in one frame of draws.
    size_t SpritesDrawn(const std::function<void()>& draws) {
        device.Forget();
        EXPECT_TRUE(renderer->BeginDraw());
        EXPECT_TRUE(renderer->Begin2d());
        draws();
        renderer->End2d();
        renderer->EndDraw(false);
        size_t vertices = 0;
        for (const auto& draw : device.draws)
            vertices += draw.vertexCount;
        return vertices / 6; // each sprite is two triangles in the batch
    }

    TTextureRef texture;
};

} // namespace

// The game turns "softwaretextureculling" on; it is read once, at the first draw.
TEST_F(SurfaceDraw, SpritesWhollyOutsideTheClipRectangleAreSkipped) {
    SetSetting("softwaretextureculling", "1");
    renderer->SetViewport(TRect{50, 0, 1024, 768});
    const struct {
        const char* name;
        float x, y; // centre, in viewport coordinates; the sprite is 20 by 10
        size_t drawn;
    } cases[] = {
        {"inside", 100, 100, 1},
        {"left of it", 30, 100, 0},
        {"touching its left edge", 40, 100, 1},
        {"below it", 100, 156, 0},
        {"touching its bottom", 100, 155, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // (100, 100, 200, 150) on the screen is (50, 100, 150, 150) in the viewport.
        EXPECT_EQ(SpritesDrawn([&] {
                      renderer->PushClipRect(TRect{100, 100, 200, 150});
                      texture->DrawSprite(c.x, c.y, 1.0f, 1.0f, 0.0f, 0);
                      renderer->PopClipRect();
                  }),
                  c.drawn);
    }
    renderer->PopClipRect(); // the stack keeps one entry: an empty rectangle culls nothing
    renderer->SetClipRect(TRect{});
    EXPECT_EQ(SpritesDrawn([&] { texture->DrawSprite(-500, -500, 1.0f, 1.0f, 0.0f, 0); }), 1u);
}

TEST_F(SurfaceDraw, ARecordsBlendModeHoldsForItsDrawOnly) {
    const T2dEffectRef effect = renderer->GetDefault2dEffect();
    const int32_t before = effect->GetBlendMode();
    SpritesDrawn([&] {
        TDrawParams params(TVec2(100, 100), 1.0f, 1.0f, 0);
        params.blendMode = kBlendAdditive;
        texture->Draw(params);
        renderer->GetData()->drawCache->Flush();
    });
    EXPECT_EQ(device.LastRenderState(platform::gpu::DestBlend), platform::gpu::BlendOne);
    EXPECT_EQ(effect->GetBlendMode(), before);
    SetSetting("fixdrawsprite", "1");
    int32_t after = -1;
    SpritesDrawn([&] {
        effect->SetBlendMode(kBlendAdditive);
        texture->DrawSprite(100, 100, 1.0f, 1.0f, 0.0f, 0);
        renderer->GetData()->drawCache->Flush();
        after = effect->GetBlendMode();
    });
    EXPECT_EQ(device.LastRenderState(platform::gpu::DestBlend), platform::gpu::BlendInvSrcAlpha)
        << "fixdrawsprite draws with the normal blend";
    EXPECT_EQ(after, kBlendAdditive);
}

TEST_F(SurfaceDraw, SlowTexturesAndDrawsOutside2dDrawNothing) {
    const TTextureRef slow =
        TSurfaceTexture::Create(4, 4, true, TSurfaceTexture::kSlow, true, true);
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->IsSlow());
    EXPECT_EQ(SpritesDrawn([&] { slow->DrawSprite(100, 100, 1.0f, 1.0f, 0.0f, 0); }), 0u);
    device.Forget();
    ASSERT_TRUE(renderer->BeginDraw());
    texture->DrawSprite(100, 100, 1.0f, 1.0f, 0.0f, 0);
    renderer->EndDraw(false);
    EXPECT_TRUE(device.draws.empty());
}
