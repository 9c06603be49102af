/*
 * Tests how the renderer implementation turns draw requests into device calls: primitive counts,
 * vertex formats, lighting and fill states, the per-pixel lighting program with its texture stages
 * and constants, and FillRect both into a texture and onto the screen. Each test drives impl
 * directly and then reads the recording device through CallsOf, LastRenderState and the recorded
 * constant arrays. Has asks whether any call of one kind was made with a given index and value,
 * wherever it fell among the calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/surfacetexture.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;
using Kind = gpu::RecordingDevice::Kind;
using Call = gpu::RecordingDevice::Call;

class DrawSubmission : public RenderFixture {
protected:
    bool Has(Kind kind, uint32_t index, uint32_t value) const {
        const auto calls = device.CallsOf(kind);
        return std::any_of(calls.begin(), calls.end(), [&](const Call& call) {
            return call.index == index && call.value == value;
        });
    }
};

TEST_F(DrawSubmission, PrimitiveCountsFollowTheType) {
    struct Case {
        int32_t type, vertices;
        uint32_t primitives;
    } cases[] = {{4, 7, 2}, {5, 2, 0}, {6, 5, 3}, {2, 5, 2}, {3, 4, 3}, {1, 4, 4}};
    std::vector<TColorVertex> vertices(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        device.Forget();
        impl->DrawVertices(c.type, TVertexArray(vertices.data(), c.vertices));
        const auto draws = device.CallsOf(Kind::Draw);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].value, c.primitives);
        // Colour vertices go out in the colour-textured format in every case.
        EXPECT_EQ(draws[0].index, gpu::FormatColorTex);
    }
}

TEST_F(DrawSubmission, ColourVerticesAreUnlitWhateverTheShadeMode) {
    TColorVertex vertices[3];
    TNormalVertex normals[3];
    TScreenVertex screen[3];
    // The vertex kind, not the shade mode, decides lighting: in every mode tried, colour vertices
    // turn it off and normal vertices turn it on.
    for (int32_t mode : {kShadeFlat, kShadeGouraud, kShadePerPixelLighting}) {
        SCOPED_TRACE(mode);
        impl->SetShadeMode(mode);
        impl->DrawVertices(4, TVertexArray(vertices, 3));
        EXPECT_EQ(device.LastRenderState(gpu::Lighting), 0);
        impl->DrawVertices(4, TVertexArray(normals, 3));
        EXPECT_EQ(device.LastRenderState(gpu::Lighting), 1);
    }
    device.Forget();
    impl->DrawVertices(4, TVertexArray(screen, 3));
    // Screen vertices use their own format.
    EXPECT_EQ(device.CallsOf(Kind::Draw)[0].index, gpu::FormatScreenTex);
}

TEST_F(DrawSubmission, PerPixelLightingBindsTheProgramAndStagesUntilTheNextPlainDraw) {
    auto object = testsupport::BlankSurface(4, 4);
    auto ramp = testsupport::BlankSurface(4, 4);
    impl->SetTexture(object);
    impl->SetRampTexture(ramp);
    TLight light;
    light.direction = TVec3{0.0f, 0.0f, 1.0f};
    light.diffuse = TColor(0.5f, 0.25f, 1.0f, 1.0f);
    impl->SetLight(0, light);
    impl->SetShadeMode(kShadePerPixelLighting);
    // A reset followed by ResetFinished builds the normal cube map that the lighting program
    // samples.
    impl->OnDeviceEvent(TDeviceEvent::Reset);
    impl->OnDeviceEvent(TDeviceEvent::ResetFinished); // builds the cube map
    ASSERT_NE(impl->GetNormalCubeMap(), 0u);
    device.Forget();
    TNormalVertex vertices[3];
    impl->DrawVertices(4, TVertexArray(vertices, 3));

    // Per-pixel lighting binds the lighting program, the cube map on stage 0, the ramp on stage 2
    // and the object's texture on stage 3.
    EXPECT_TRUE(Has(Kind::Program, 0, static_cast<uint32_t>(gpu::Program::Lighting)));
    EXPECT_TRUE(Has(Kind::CubeTexture, 0, impl->GetNormalCubeMap()));
    const auto objectHandle = object->GetData()->GetDeviceTexture();
    const auto rampHandle = ramp->GetData()->GetDeviceTexture();
    EXPECT_TRUE(Has(Kind::Texture, 3, objectHandle));
    EXPECT_TRUE(Has(Kind::Texture, 2, rampHandle));
    // The light's direction (0, 0, 1) shows up negated in vertex constant 7, and its diffuse green
    // of 0.25 in pixel constant 3.
    EXPECT_EQ(device.vertexConstants[7][2], -1.0f);
    EXPECT_EQ(device.vertexConstants[8][3], 1.0f);
    EXPECT_EQ(device.pixelConstants[3][1], 0.25f);
    EXPECT_EQ(device.pixelConstants[2][3], 0.4f);
    EXPECT_EQ(device.CallsOf(Kind::Draw)[0].index, gpu::FormatNormalTex);

    device.Forget();
    impl->SetShadeMode(kShadeGouraud);
    impl->DrawVertices(4, TVertexArray(vertices, 3));
    // A Gouraud draw afterwards unbinds the program.
    EXPECT_TRUE(Has(Kind::Program, 0, static_cast<uint32_t>(gpu::Program::None)));
    // Stage 0 gets the object's texture back.
    EXPECT_TRUE(Has(Kind::Texture, 0, objectHandle));
}

TEST_F(DrawSubmission, WithoutALightTheLightConstantsAreZero) {
    impl->SetShadeMode(kShadePerPixelLighting);
    TNormalVertex vertices[3];
    impl->DrawVertices(4, TVertexArray(vertices, 3));
    EXPECT_EQ(device.vertexConstants[7][3], 0.0f);
    EXPECT_EQ(device.pixelConstants[3][0], 0.0f);
}

TEST_F(DrawSubmission, WireframeFollowsShadeModesZeroAndFour) {
    TNormalVertex vertices[3];
    impl->SetShadeMode(0);
    impl->DrawVertices(4, TVertexArray(vertices, 3));
    EXPECT_EQ(device.LastRenderState(gpu::FillMode), gpu::FillWireframe);
    impl->SetShadeMode(kShadeWireframe);
    impl->DrawVertices(4, TVertexArray(vertices, 3));
    EXPECT_EQ(device.LastRenderState(gpu::FillMode), gpu::FillSolid);
}

TEST_F(DrawSubmission, FillRectIntoATextureChangesExactlyTheRectangle) {
    auto target = testsupport::BlankSurface(8, 6);
    const TColor red(1.0f, 0.0f, 0.0f, 1.0f);
    impl->FillRect(2, 1, 2, 5, red, target); // empty: right equals left
    // Right and bottom are exclusive, so columns 2..4 and rows 1..3 change: 3 * 3 = 9 pixels.
    impl->FillRect(2, 1, 5, 4, red, target);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(target->Lock(pixels, pitch));
    int changed = 0;
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            if (pixels[y * pitch + x].argb) {
                ++changed;
                EXPECT_TRUE(x >= 2 && x < 5 && y >= 1 && y < 4) << x << "," << y;
            }
    target->Unlock();
    EXPECT_EQ(changed, 9);
    // Filling a texture writes its pixels directly, with no device draw.
    EXPECT_TRUE(device.CallsOf(Kind::Draw).empty());
}

TEST_F(DrawSubmission, FillRectOnTheScreenDrawsAnOpaqueQuadAndKeepsTheState) {
    impl->SetBlendMode(kBlendNormal);
    impl->SetAlphaTestRef(1);
    impl->FillRect(0, 0, 10, 10, TColor(0.0f, 1.0f, 0.0f, 1.0f), TTextureRef());
    const auto draws = device.CallsOf(Kind::Draw);
    ASSERT_EQ(draws.size(), 1u);
    // The screen fill is a single fan of type 6.
    EXPECT_EQ(draws[0].type, 6u);
    // Alpha testing is off on the device for the fill, yet the blend mode and alpha reference the
    // caller set stay in the desired state.
    EXPECT_EQ(device.LastRenderState(gpu::AlphaTestEnable), 0);
    EXPECT_EQ(impl->GetDesiredState().blendMode, kBlendNormal);
    EXPECT_EQ(impl->GetDesiredState().alphaTestRef, 1);
    // The renderer is left not drawing after the fill.
    EXPECT_FALSE(renderer->IsDrawing());
}

} // namespace
