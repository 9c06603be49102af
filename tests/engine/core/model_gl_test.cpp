// A cube model with a one-bone skeleton drawn for real on Mesa's software
// OpenGL through each 3D effect, under one directional scene light, and read
// back: lit faces against the fixed-function formula, toon faces against the
// ramp, and the ink of an inking pass around the outline.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/qxlinklist.h"
#include "engine/base/qxvectorlist.h"
#include "engine/core/meshimpl.h"
#include "engine/core/skinnedmodel.h"
#include "engine/render/effect3d.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/surfacetexture.h"
#include "tests/support/cubemesh.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 160, kHeight = 120; // 40 pixels a unit, the origin at the centre
constexpr float kAngle = 0.5235988f;           // 30 degrees
constexpr uint8_t kDark = 0x40, kLight = 0xC0;
constexpr int32_t kRampEdge = 45; // ramp columns from here on are light: intensity 0.70

// A cube model whose one entry draws the cube mesh with `effect`.
std::unique_ptr<TSkinnedModel> CubeModel(bool smooth, const TEffectRef& effect) {
    testsupport::CubeMesh cube = testsupport::UnitCube(smooth);
    auto vertices = std::make_unique<TNormalVertex[]>(cube.vertices.size());
    std::copy(cube.vertices.begin(), cube.vertices.end(), vertices.get());
    const auto mesh = std::make_shared<TMeshImpl>(
        "cube", std::move(vertices), static_cast<int32_t>(cube.vertices.size()), cube.indices, 4);
    TQxLinkList<TModelMeshData> entries;
    TModelMeshData entry(mesh);
    entry.effect = effect;
    entries.PushBack(entry);
    const auto skeleton =
        std::make_shared<TSkeleton>("rig", std::vector{TBone("root", "root", -1, TMat4())});
    return std::make_unique<TSkinnedModel>("cube", skeleton, entries, TMat4());
}

// Turned about y by 30 degrees (front and +x faces seen), then 5 units away.
TMat4 TurnedAway() {
    const float c = std::cos(kAngle), s = std::sin(kAngle);
    return TMat4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 5, 1);
}

TMat4 Away() {
    return TMat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1);
}

int Channel(uint32_t pixel, int channel) {
    return static_cast<int>(pixel >> (16 - 8 * channel) & 0xFF);
}

bool IsInk(uint32_t pixel) {
    return Channel(pixel, 0) > 0xC0 && Channel(pixel, 1) < 0x20 && Channel(pixel, 2) < 0x20;
}

class CubeGl : public testsupport::GlRenderTest {
protected:
    CubeGl() : GlRenderTest("cube", kWidth, kHeight) {}

    void SetUp() override {
        GlRenderTest::SetUp();
        // The toon path shades through the normalisation cube map built here.
        TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
        TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
        ASSERT_NE(renderer->GetImpl()->GetNormalCubeMap(), 0u);
        TLight light; // directional, into the screen, white
        light.diffuse = TColor(1, 1, 1, 1);
        renderer->GetData()->deviceState.lights = {light};
        renderer->GetData()->deviceState.ambient = TColor(0.2f, 0.2f, 0.2f, 1);
    }

    // One 3D frame on black with the model drawn under `world`, read back.
    std::vector<uint32_t> DrawFrame(TSkinnedModel& model, const TMat4& world) {
        EXPECT_TRUE(renderer->BeginDraw());
        gpu::Clear(0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(renderer->Begin3d());
        TMat4 projection;
        renderer->SetProjectionMatrix(projection.SetOrthoOffCenter(-2, 2, -1.5f, 1.5f, 0, 10));
        TQxVectorList<TAnimationTrackRef> tracks;
        model.Draw(model.GetMeshData(), tracks, world);
        renderer->GetData()->drawCache->Flush();
        std::vector<uint32_t> pixels = Read();
        renderer->End3d();
        renderer->EndDraw(false);
        return pixels;
    }

    void ExpectColor(uint32_t pixel, const std::array<float, 3>& rgb) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(Channel(pixel, channel), 255.0f * rgb[channel], 3.0f)
                << "channel " << channel;
    }

    // White surface, white material, and a ramp dark below kRampEdge, light above.
    TEffectRef ToonEffect() {
        auto toon = std::static_pointer_cast<TToonShadingEffect>(TToonShadingEffect::Create());
        toon->SetTexture(Filled(2, [](int32_t) { return 0xFFFFFFFFu; }));
        toon->SetRampTexture(Filled(64, [](int32_t x) {
            const uint32_t shade = x < kRampEdge ? kDark : kLight;
            return 0xFF000000u | shade << 16 | shade << 8 | shade;
        }));
        const TColor white(1, 1, 1, 1);
        toon->SetMaterial(TMaterial{white, white, white, TColor(), 0.0f});
        return toon;
    }

    // A square texture whose every row holds the texels `texel` gives by column.
    template <class F> TTextureRef Filled(int32_t side, F texel) {
        auto surface = testsupport::BlankSurface(side, side);
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        EXPECT_TRUE(surface->Lock(pixels, pitch));
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                pixels[y * pitch + x] = TColor32(texel(x));
        surface->Unlock();
        return surface;
    }
};

// Screen points of the turned cube: the front face spans x 53..87, the +x
// face 88..107, both y 40..80.
constexpr int32_t kFrontX = 70, kSideX = 98, kMiddleY = 60;

TEST_F(CubeGl, ALitFaceAndASideFaceFollowTheFixedFunctionFormula) {
    auto effect = std::static_pointer_cast<T3dEffect>(T3dEffect::Create());
    TMaterial material;
    material.diffuse = TColor(0.8f, 0.6f, 0.4f, 1);
    material.ambient = TColor(1, 0.5f, 0, 1);
    effect->SetMaterial(material);
    const auto model = CubeModel(false, effect);
    const std::vector<uint32_t> pixels = DrawFrame(*model, TurnedAway());

    // Scene ambient times material ambient, plus N.L times the diffuse colours.
    const auto lit = [](float intensity) {
        std::array<float, 3> rgb;
        const float diffuse[3] = {0.8f, 0.6f, 0.4f}, ambient[3] = {1, 0.5f, 0};
        for (int c = 0; c < 3; ++c)
            rgb[c] = std::min(1.0f, 0.2f * ambient[c] + intensity * diffuse[c]);
        return rgb;
    };
    {
        SCOPED_TRACE("the face turned 30 degrees from the light");
        ExpectColor(At(pixels, kFrontX, kMiddleY), lit(std::cos(kAngle)));
    }
    {
        SCOPED_TRACE("the side face, 60 degrees from it");
        ExpectColor(At(pixels, kSideX, kMiddleY), lit(std::sin(kAngle)));
    }
    EXPECT_EQ(At(pixels, 20, kMiddleY), 0xFF000000u);
    EXPECT_EQ(At(pixels, kFrontX, 20), 0xFF000000u);
}

TEST_F(CubeGl, EachToonFaceIsTheOneShadeTheRampGivesItsIntensity) {
    const auto model = CubeModel(false, ToonEffect());
    const std::vector<uint32_t> pixels = DrawFrame(*model, TurnedAway());
    // Intensity 0.87 falls in the light part of the ramp, 0.5 in the dark part;
    // every pixel well inside a face has that one shade.
    const float light = kLight / 255.0f, dark = kDark / 255.0f;
    for (int32_t y = 44; y <= 76; y += 4) {
        SCOPED_TRACE(y);
        for (int32_t x = 57; x <= 83; x += 2)
            ExpectColor(At(pixels, x, y), {light, light, light});
        for (int32_t x = 91; x <= 104; x += 2)
            ExpectColor(At(pixels, x, y), {dark, dark, dark});
    }
    EXPECT_EQ(At(pixels, 20, kMiddleY), 0xFF000000u);
}

TEST_F(CubeGl, AnInkingPassAfterTheToonPassRingsTheOutline) {
    const TEffectRef toon = ToonEffect();
    auto ink = std::static_pointer_cast<TInkingEffect>(TInkingEffect::Create());
    ink->SetInkColor(TColor(1, 0, 0, 1));
    toon->SetNextPass(ink);
    const auto model = CubeModel(true, toon);
    const std::vector<uint32_t> pixels = DrawFrame(*model, Away());

    // The cube's outline is the square x 60..100, y 40..80, 20 pixels from
    // the centre (80, 60); the ink is 3 pixels wide across it.
    int inkPixels = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const float fromCentre = std::max(std::fabs(x + 0.5f - 80), std::fabs(y + 0.5f - 60));
            const uint32_t pixel = At(pixels, x, y);
            if (IsInk(pixel)) {
                ++inkPixels;
                EXPECT_NEAR(fromCentre, 20.0f, 2.5f) << x << ", " << y;
            } else if (fromCentre < 17) {
                EXPECT_NE(pixel, 0xFF000000u) << x << ", " << y; // the toon face
            } else if (fromCentre > 23) {
                EXPECT_EQ(pixel, 0xFF000000u) << x << ", " << y;
            }
        }
    // Just outside each edge, all along it.
    for (int32_t t = 44; t <= 76; t += 4) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(IsInk(At(pixels, 59, t)));
        EXPECT_TRUE(IsInk(At(pixels, 100, t)));
        EXPECT_TRUE(IsInk(At(pixels, t + 20, 39)));
        EXPECT_TRUE(IsInk(At(pixels, t + 20, 80)));
    }
    EXPECT_GT(inkPixels, 4 * 40);
}

} // namespace
