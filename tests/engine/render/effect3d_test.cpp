// The 3D effects on the recording renderer: their defaults and copies, the
// light slots they fill, the ambient colour they take, the ink they follow,
// and the inking pass drawing an outline in pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/effect3d.h"
#include "engine/render/rendererdata.h"
#include "renderfixture.h"
#include "tests/support/cubemesh.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

// A light told apart from others by its diffuse red.
TLight Light(float mark, bool enabled = true) {
    // The other fields keep TLight's defaults, so two marked lights compare equal only when their
    // reds and enabled flags match.
    TLight light;
    light.diffuse.r = mark;
    light.enabled = enabled;
    return light;
}

TEST(Effect3d, FieldsStartAsDefaultsWithEveryLightOff) {
    const T3dEffect effect;
    // A default 3D effect starts with the default material, no ambient of its own, Gouraud
    // shading, and all kLights slots disabled.
    EXPECT_EQ(effect.GetMaterial(), TMaterial());
    EXPECT_EQ(effect.GetAmbientColor(), TColor());
    EXPECT_FALSE(effect.GetUseAmbientColor());
    EXPECT_EQ(effect.GetShadeMode(), kShadeGouraud);
    TLight off;
    off.enabled = false;
    for (int32_t i = 0; i < T3dEffect::kLights; ++i)
        EXPECT_EQ(effect.GetLight(i), off) << i;

    const TToonShadingEffect toon;
    EXPECT_EQ(toon.GetTexture(), nullptr);
    EXPECT_EQ(toon.GetRampTexture(), nullptr);
    EXPECT_EQ(toon.GetMaterial(), TMaterial());
    for (int32_t i = 0; i < TToonShadingEffect::kLights; ++i)
        EXPECT_EQ(toon.GetLight(i), off) << i;

    const TInkingEffect ink;
    // Inking starts with opaque black ink of width 3.
    EXPECT_EQ(ink.GetInkColor(), TColor(0, 0, 0, 1));
    EXPECT_EQ(ink.GetInkWidth(), 3.0f);
    EXPECT_EQ(ink.GetShadeMode(), kShadeGouraud);
}

TEST(Effect3d, ClonesCopyLightsMaterialsAndShareTextures) {
    TMaterial material;
    material.diffuse = TColor(0.5f, 0.25f, 1, 1);
    material.power = 7;
    const TTextureRef surface = testsupport::BlankSurface(2, 2),
                      ramp = testsupport::BlankSurface(4, 1);

    // Create answers a base effect ref, so it is cast to reach the inking setters.
    auto ink = std::static_pointer_cast<TInkingEffect>(TInkingEffect::Create());
    ink->SetMaterial(material);
    ink->SetLight(2, Light(0.3f));
    ink->SetShadeMode(kShadeFlat);
    ink->SetInkColor(TColor(1, 0, 0, 1));
    ink->SetInkWidth(5);
    // Clone answers a new effect, whose fields are compared through the derived getters.
    const TEffectRef inkClone = ink->Clone();
    const auto& inkCopy = static_cast<const TInkingEffect&>(*inkClone);
    EXPECT_EQ(inkCopy.GetMaterial(), material);
    EXPECT_EQ(inkCopy.GetLight(2), Light(0.3f));
    EXPECT_EQ(inkCopy.GetShadeMode(), kShadeFlat);
    EXPECT_EQ(inkCopy.GetInkColor(), TColor(1, 0, 0, 1));
    EXPECT_EQ(inkCopy.GetInkWidth(), 5.0f);

    auto toon = std::static_pointer_cast<TToonShadingEffect>(TToonShadingEffect::Create());
    toon->SetTexture(surface);
    toon->SetRampTexture(ramp);
    toon->SetAmbientColor(TColor(0.1f, 0.2f, 0.3f, 1));
    toon->SetUseAmbientColor(true);
    toon->SetLight(0, Light(0.6f));
    const TEffectRef toonClone = toon->Clone();
    const auto& toonCopy = static_cast<const TToonShadingEffect&>(*toonClone);
    // Textures in the copy are the same references as in the original.
    EXPECT_EQ(toonCopy.GetTexture(), surface);
    EXPECT_EQ(toonCopy.GetRampTexture(), ramp);
    EXPECT_EQ(toonCopy.GetAmbientColor(), TColor(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(toonCopy.GetUseAmbientColor());
    EXPECT_EQ(toonCopy.GetLight(0), Light(0.6f));
}

using Effect3dApply = RenderFixture;

TEST_F(Effect3dApply, OwnLightsComeFirstThenSceneLightsUpToTheSlotsOfTheClass) {
    const struct {
        const char* name;
        std::function<TEffectRef()> make;
        std::vector<int32_t> own; // own light indices switched on
        std::vector<float> slots; // the marks found in slots 0.. after Apply
    } cases[] = {
        {"3D, no own light", T3dEffect::Create, {}, {20, 21, 23, 24}},
        {"3D, two own lights", T3dEffect::Create, {1, 3}, {11, 13, 20, 21}},
        {"3D, four own lights", T3dEffect::Create, {0, 1, 2, 3}, {10, 11, 12, 13}},
        {"toon, no own light", TToonShadingEffect::Create, {}, {20, 21, 23, 99}},
        {"toon, two own lights", TToonShadingEffect::Create, {0, 2}, {10, 12, 20, 99}},
        {"inking, one own light", TInkingEffect::Create, {2}, {12, 20, 21, 23}},
    };
    // Five scene lights after a switched-off one; slot 3 holds an older light.
    std::vector<TLight>& scene = renderer->GetData()->deviceState.lights;
    // Scene lights are marked 20 to 25; 22 is disabled and skipped, so the scene supplies 20, 21,
    // 23, 24, 25 in that order.
    scene = {Light(20), Light(21), Light(22, false), Light(23), Light(24), Light(25)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every device slot is first set to mark 99, so any slot an effect leaves alone still
        // shows 99.
        for (uint32_t slot = 0; slot < 4; ++slot)
            impl->SetLight(slot, Light(99));
        const TEffectRef effect = c.make();
        // Own lights get the mark 10 plus their index, so own lights 1 and 3 become 11 and 13.
        for (const int32_t index : c.own) {
            // Effects that are T3dEffects take their lights through it; the others are set as toon
            // effects.
            if (auto* threeD = dynamic_cast<T3dEffect*>(effect.get()))
                threeD->SetLight(index, Light(10.0f + index));
            else
                static_cast<TToonShadingEffect&>(*effect).SetLight(index, Light(10.0f + index));
        }
        // Apply puts the effect's switched-on lights first, in slot order, then fills the
        // remaining slots from the enabled scene lights: own lights 1 and 3 give 11, 13, 20, 21. A
        // toon effect fills only three slots, leaving slot 3 at 99.
        effect->Apply(*impl, *renderer->GetData());
        const std::vector<TLight>& lights = impl->GetDesiredState().lights;
        // The desired state holds four light slots after every Apply.
        ASSERT_EQ(lights.size(), 4u);
        for (size_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(lights[slot].diffuse.r, c.slots[slot]) << "slot " << slot;
    }
}

TEST_F(Effect3dApply, WithoutItsOwnAmbientA3dEffectFollowsTheScene) {
    auto effect = std::static_pointer_cast<T3dEffect>(T3dEffect::Create());
    TColor& scene = renderer->GetData()->deviceState.ambient;
    // Without an ambient of its own, each Apply copies the scene's current ambient.
    for (const TColor& ambient : {TColor(0.2f, 0.2f, 0.2f, 1), TColor(0, 0.5f, 1, 1)}) {
        scene = ambient;
        effect->Apply(*impl, *renderer->GetData());
        EXPECT_EQ(impl->GetDesiredState().ambient, ambient);
    }
    // Once use-ambient is on, the effect's own ambient replaces the scene's.
    effect->SetAmbientColor(TColor(1, 0, 0, 1));
    effect->SetUseAmbientColor(true);
    effect->Apply(*impl, *renderer->GetData());
    EXPECT_EQ(impl->GetDesiredState().ambient, TColor(1, 0, 0, 1));

    // Toon shading without its own ambient leaves the renderer's as it was.
    auto toon = std::static_pointer_cast<TToonShadingEffect>(TToonShadingEffect::Create());
    impl->SetAmbientColor(TColor(0, 1, 0, 1));
    toon->Apply(*impl, *renderer->GetData());
    EXPECT_EQ(impl->GetDesiredState().ambient, TColor(0, 1, 0, 1));
    toon->SetAmbientColor(TColor(0, 0, 1, 1));
    toon->SetUseAmbientColor(true);
    // With its own ambient set and enabled, the toon effect does set the renderer's ambient.
    toon->Apply(*impl, *renderer->GetData());
    EXPECT_EQ(impl->GetDesiredState().ambient, TColor(0, 0, 1, 1));
}

TEST_F(Effect3dApply, MaterialShadeModeAndTexturesReachTheDesiredState) {
    TMaterial material;
    material.diffuse = TColor(0.5f, 0.5f, 1, 1);
    auto effect = std::static_pointer_cast<T3dEffect>(T3dEffect::Create());
    effect->SetMaterial(material);
    effect->SetShadeMode(kShadeFlat);
    // Apply answers true here, unlike the inking effect below.
    EXPECT_TRUE(effect->Apply(*impl, *renderer->GetData()));
    const TDeviceState& state = impl->GetDesiredState();
    EXPECT_EQ(state.material, material);
    EXPECT_EQ(state.shadeMode, kShadeFlat);
    // Besides the material and shade mode, a 3D effect sets counter-clockwise culling, depth
    // testing and address mode 1 for stage 0's first axis.
    EXPECT_EQ(state.cullMode, kCullCounterClockwise);
    EXPECT_EQ(state.addressModes[0][0], 1);
    EXPECT_TRUE(state.depthTest);

    auto toon = std::static_pointer_cast<TToonShadingEffect>(TToonShadingEffect::Create());
    const TTextureRef surface = testsupport::BlankSurface(2, 2),
                      ramp = testsupport::BlankSurface(4, 1);
    toon->SetTexture(surface);
    toon->SetRampTexture(ramp);
    toon->SetMaterial(material);
    EXPECT_TRUE(toon->Apply(*impl, *renderer->GetData()));
    // A toon effect switches to per-pixel lighting and puts its texture and ramp into the desired
    // state.
    EXPECT_EQ(state.shadeMode, kShadePerPixelLighting);
    EXPECT_EQ(state.texture, surface);
    EXPECT_EQ(state.rampTexture, ramp);
    EXPECT_EQ(state.material, material);
    EXPECT_TRUE(state.depthWrite);
}

TEST_F(Effect3dApply, ANewInkColourReachesMaterialAmbientAndTheChangedFlagAtTheNextPass) {
    auto ink = std::static_pointer_cast<TInkingEffect>(TInkingEffect::Create());
    // This first CheckChanged clears any flag left from construction, so the next true comes from
    // Apply.
    ink->CheckChanged();
    // Inking's Apply answers false.
    EXPECT_FALSE(ink->Apply(*impl, *renderer->GetData()));
    const TColor black(0, 0, 0, 1);
    // After Apply every colour of the material is the ink colour and its power is 0; the ambient
    // also takes the ink, with use-ambient on.
    EXPECT_EQ(ink->GetMaterial(), (TMaterial{black, black, black, black, 0.0f}));
    EXPECT_EQ(ink->GetAmbientColor(), black);
    EXPECT_TRUE(ink->GetUseAmbientColor());
    EXPECT_TRUE(ink->CheckChanged());
    ink->Apply(*impl, *renderer->GetData());
    EXPECT_FALSE(ink->CheckChanged()); // the same ink again changes nothing

    const TColor red(1, 0, 0, 1);
    ink->SetInkColor(red);
    EXPECT_EQ(ink->GetAmbientColor(), black); // not before the pass
    // This Apply copies red into the material and the ambient, raises the changed flag, and sets
    // flat shading with no culling in the desired state.
    ink->Apply(*impl, *renderer->GetData());
    EXPECT_EQ(ink->GetMaterial(), (TMaterial{red, red, red, red, 0.0f}));
    EXPECT_EQ(ink->GetAmbientColor(), red);
    EXPECT_TRUE(ink->CheckChanged());
    const TDeviceState& state = impl->GetDesiredState();
    EXPECT_EQ(state.material, ink->GetMaterial());
    EXPECT_EQ(state.ambient, red);
    EXPECT_EQ(state.shadeMode, kShadeFlat);
    EXPECT_EQ(state.cullMode, kCullNone);
}

class InkingDraw : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A 160 by 120 screen, with orthographic x from -2 to 2 and y from -1.5 to 1.5, makes one
        // unit 40 pixels on both axes.
        TRendererImpl::SetScreenSize(160, 120);
        renderer->SetOption("initcache", "1");
        renderer->SetViewport(TRect{0, 0, 160, 120});
        ASSERT_TRUE(renderer->BeginDraw());
        ASSERT_TRUE(renderer->Begin3d());
        // The world moves the mesh to z = 5, inside the 0..10 depth range; the view shifts x by
        // 0.25, which is 10 pixels.
        world[3] = TVec4(0, 0, 5, 1);
        view[3] = TVec4(0.25f, 0, 0, 1);
        projection.SetOrthoOffCenter(-2, 2, -1.5f, 1.5f, 0, 10);
        renderer->SetWorldMatrix(world);
        renderer->SetViewMatrix(view);
        renderer->SetProjectionMatrix(projection);
        // Drops the calls recorded during setup, so the test sees only the inking draw.
        device.Forget();
    }
    void TearDown() override {
        // Ends the drawing that SetUp began, even when a test fails.
        renderer->EndDraw(true);
        RenderFixture::TearDown();
    }

    TMat4 world, view, projection;
};

TEST_F(InkingDraw, TheMeshIsNotDrawnButItsOutlineIsInPixelsUnderTheSameTransforms) {
    testsupport::CubeMesh cube = testsupport::UnitCube(true);
    renderer->SetEffect(TInkingEffect::Create());
    // The inking effect draws no indexed mesh; it turns the mesh into outline strokes that go out
    // as one plain list.
    renderer->DrawIndexedVertices(
        4, TVertexArray(cube.vertices.data(), static_cast<int32_t>(cube.vertices.size())),
        cube.indices.data(), static_cast<int32_t>(cube.indices.size()));
    TMat4 m;
    // Drawing the outline must leave the world, view and projection matrices as they were set.
    for (auto [get, want] :
         {std::pair{&TRenderer::GetWorldMatrix, world}, std::pair{&TRenderer::GetViewMatrix, view},
          std::pair{&TRenderer::GetProjectionMatrix, projection}}) {
        (renderer->*get)(m);
        for (int row = 0; row < 4; ++row) {
            const TVec4 got = m[row], expected = want[row];
            EXPECT_TRUE(got.x == expected.x && got.y == expected.y && got.z == expected.z &&
                        got.w == expected.w)
                << "row " << row;
        }
    }
    // End3d sends the pending strokes.
    renderer->End3d();

    EXPECT_TRUE(device.CallsOf(gpu::RecordingDevice::Kind::DrawIndexed).empty());
    const auto draws = device.CallsOf(gpu::RecordingDevice::Kind::Draw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].index, gpu::FormatColorTex);
    EXPECT_EQ(draws[0].type, static_cast<uint32_t>(gpu::Primitive::TriangleList));
    EXPECT_EQ(device.LastRenderState(gpu::ShadeMode), gpu::ShadeFlat);
    EXPECT_EQ(device.LastRenderState(gpu::CullMode), gpu::CullNone);
    // The strokes lie on the square outline, 40 pixels a unit, moved by the view.
    ASSERT_EQ(device.draws.size(), 1u);
    // The strokes are read as T2dVertex records.
    const auto* strokes = reinterpret_cast<const T2dVertex*>(device.draws[0].vertices.data());
    const uint32_t count = device.draws[0].vertexCount;
    ASSERT_GT(count, 0u);
    for (uint32_t i = 0; i < count; ++i) {
        const T2dVertex& v = strokes[i];
        // The centre lands at (80 + 10, 60), and a unit cube's half side of 0.5 is 20 pixels, so
        // each stroke vertex lies about 20 pixels from the centre on its larger axis, within 1.5
        // pixels.
        const float outside = std::max(std::fabs(v.x - 90.0f), std::fabs(v.y - 60.0f));
        EXPECT_NEAR(outside, 20.0f, 1.5f + 1e-3f) << v.x << ", " << v.y;
        // Each stroke takes the default opaque black ink.
        EXPECT_EQ(v.color.argb, 0xFF000000u);
    }
}

} // namespace
