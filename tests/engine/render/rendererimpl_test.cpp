/*
 * Tests the state cache of TRendererImpl, whose setters change a desired state that ApplyState
 * turns into device calls, skipping any value the current state already holds. DeviceState::Apply
 * clears the recording device before each ApplyState, so every returned vector holds exactly what
 * one apply sent. The cases cover unchanged states being skipped, everything being resent after a
 * device reset, blend-mode translation by colour-write flag, alpha-write flag and adapter
 * description, growth of the light array, retry after a failed call, per-axis sampler address
 * modes and running with no device. Tests that depend on a fresh cache call
 * TRendererImpl::InvalidateStateCaches or recreate the renderer first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/settingsmap.h"
#include "engine/render/rendererimpl.h"
#include "renderfixture.h"
#include "tests/support/spritestate.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;
using Kind = gpu::RecordingDevice::Kind;
using Call = gpu::RecordingDevice::Call;

// Adds blend-mode setup and a single-apply capture to the recording renderer fixture.
class DeviceState : public RenderFixture {
protected:
    // Forwards to the shared test helper with this fixture's impl.
    void SetSpriteState(int32_t blendMode) { testsupport::SetSpriteState(impl, blendMode); }
    // The render states sent by the last ApplyState, with device calls forgotten first.
    std::vector<Call> Apply() {
        // Forgetting first keeps calls from earlier applies or setters out of the result.
        device.Forget();
        impl->ApplyState();
        return device.calls;
    }
};

// The first apply sends the blend states; the second finds them already current and sends nothing.
TEST_F(DeviceState, SameBlendModeTwiceSendsNothingTheSecondTime) {
    SetSpriteState(kBlendNormal);
    EXPECT_FALSE(Apply().empty());
    SetSpriteState(kBlendNormal);
    EXPECT_TRUE(Apply().empty());
}

// Changing only the alpha-write flag reruns the translation: alpha factors become Zero and One,
// which keeps the target's alpha, while colour factors whose values did not change are not resent.
TEST_F(DeviceState, AlphaFlagAloneRerunsTheBlendTranslation) {
    SetSpriteState(kBlendNormal);
    Apply();
    impl->SetAlphaWrite(false);
    const std::vector<Call> calls = Apply();
    EXPECT_EQ(device.LastRenderState(gpu::SrcBlendAlpha), gpu::BlendZero);
    EXPECT_EQ(device.LastRenderState(gpu::DestBlendAlpha), gpu::BlendOne);
    // The cache drops the factors of mode 0 that did not change.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const Call& c) { return c.type == gpu::SrcBlend; }),
              0);
}

// After a Reset device event, the next apply resends the whole state as if nothing had been sent;
// comparing vectors also requires the same order.
TEST_F(DeviceState, AfterDeviceResetEveryStateIsSentAgain) {
    SetSpriteState(kBlendAdditive);
    impl->SetTexture(TTextureRef()); // drawing without a texture
    impl->SetShadeMode(kShadeGouraud);
    impl->SetLight(0, TLight());
    impl->SetMaterial(TMaterial());
    impl->SetAmbientColor(TColor(0.5f, 0.5f, 0.5f, 1.0f));
    const std::vector<Call> first = Apply();
    // OnDeviceEvent is static, so it reaches the implementation without going through impl.
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
    std::vector<Call> again = Apply();
    EXPECT_EQ(again, first);
    // device.calls now holds the resent calls, and each kind must be among them, so the equality
    // above is not satisfied by two empty lists.
    for (const Kind kind : {Kind::RenderState, Kind::TextureStageState, Kind::SamplerState,
                            Kind::Texture, Kind::LightEnable, Kind::Light, Kind::Material})
        EXPECT_FALSE(device.CallsOf(kind).empty()) << static_cast<int>(kind);
}

// The unknown mode is logged once and stored as current, so later applies, even ones where another
// state such as culling changed, neither retry nor log it again.
TEST_F(DeviceState, UnknownBlendModeIsLoggedOnceAndNotRetried) {
    SetSpriteState(9);
    Apply();
    impl->SetCullMode(kCullClockwise);
    Apply();
    Apply();
    EXPECT_EQ(CountInLog("Unknown blendMode 9"), 1);
    EXPECT_EQ(impl->GetCurrentState().blendMode, 9);
}

// A reference of 0 disables the alpha test and sends no AlphaRef (-1 means never sent); any other
// reference enables it with a greater-or-equal comparison.
TEST_F(DeviceState, AlphaReferenceZeroTurnsTheTestOff) {
    SetSpriteState(kBlendNormal);
    impl->SetAlphaTestRef(0);
    Apply();
    EXPECT_EQ(device.LastRenderState(gpu::AlphaTestEnable), 0);
    EXPECT_EQ(device.LastRenderState(gpu::AlphaRef), -1);
    impl->SetAlphaTestRef(1);
    Apply();
    EXPECT_EQ(device.LastRenderState(gpu::AlphaTestEnable), 1);
    EXPECT_EQ(device.LastRenderState(gpu::AlphaRef), 1);
    EXPECT_EQ(device.LastRenderState(gpu::AlphaFunc), gpu::CmpGreaterEqual);
}

// Setting index 3 grows the light list to 4 entries, filling 0 to 2 with default directional
// lights: diffuse red 1 with alpha 0, pointing along +z.
TEST_F(DeviceState, LightAtIndexThreeCreatesDefaultLightsBelowIt) {
    TLight spot;
    spot.type = 2;
    impl->SetLight(3, spot);
    ASSERT_EQ(impl->GetDesiredState().lights.size(), 4u);
    Apply();
    const std::vector<Call> enables = device.CallsOf(Kind::LightEnable);
    ASSERT_EQ(enables.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(enables[i], (Call{Kind::LightEnable, i, 0, 1}));
    ASSERT_EQ(device.lights.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(device.lights[i].type, gpu::LightType::Directional);
        EXPECT_EQ(device.lights[i].diffuse.r, 1.0f);
        EXPECT_EQ(device.lights[i].diffuse.a, 0.0f);
        EXPECT_EQ(device.lights[i].direction.z, 1.0f);
    }
    EXPECT_EQ(device.lights[3].type, gpu::LightType::Spot);
}

// A disabled light gets a LightEnable with value 0 and no Light call with its parameters.
TEST_F(DeviceState, DisabledLightIsOnlySwitchedOff) {
    TLight light;
    light.enabled = false;
    impl->SetLight(0, light);
    Apply();
    EXPECT_EQ(device.CallsOf(Kind::LightEnable), (std::vector<Call>{{Kind::LightEnable, 0, 0, 0}}));
    EXPECT_TRUE(device.CallsOf(Kind::Light).empty());
}

// One blend-mode expectation: inputs are mode, write flags and adapter description; the outputs
// are the final render-state values.
struct BlendCase {
    int32_t mode;
    bool colorWrite, alphaWrite;
    const char* adapter;
    // Expected final values; -1: never sent.
    int64_t separate, source, destination, enable, sourceAlpha, destinationAlpha;
};

TEST_F(DeviceState, BlendModesSetTheirFactors) {
    constexpr int64_t X = -1;
    // Opaque with colour write on disables blending without sending colour factors; Copy without
    // alpha write and Accumulate use separate alpha; Accumulate's factors depend on the adapter
    // description and write flags.
    const BlendCase cases[] = {
        {kBlendNormal, true, true, "", 0, gpu::BlendSrcAlpha, gpu::BlendInvSrcAlpha, 1,
         gpu::BlendOne, gpu::BlendZero},
        {kBlendOpaque, true, true, "", 0, X, X, 0, gpu::BlendOne, gpu::BlendZero},
        {kBlendAdditive, true, true, "", 0, gpu::BlendSrcAlpha, gpu::BlendOne, 1, gpu::BlendOne,
         gpu::BlendZero},
        {kBlendSubtractive, true, true, "", 0, gpu::BlendZero, gpu::BlendInvSrcColor, 1,
         gpu::BlendOne, gpu::BlendZero},
        {kBlendMultiplicative, true, true, "", 0, gpu::BlendZero, gpu::BlendSrcColor, 1,
         gpu::BlendOne, gpu::BlendZero},
        {kBlendCopy, true, false, "", 1, gpu::BlendOne, gpu::BlendZero, 1, gpu::BlendZero,
         gpu::BlendOne},
        {kBlendAccumulate, true, true, "llvmpipe", 1, gpu::BlendSrcAlpha, gpu::BlendInvSrcAlpha, 1,
         gpu::BlendOne, gpu::BlendOne},
        {kBlendAccumulate, false, false, "", 1, gpu::BlendZero, gpu::BlendOne, 1, gpu::BlendZero,
         gpu::BlendOne},
        {kBlendAccumulate, true, true, "ATI Mirage 3 Family", 0, gpu::BlendOne, gpu::BlendOne, 1,
         gpu::BlendOne, gpu::BlendZero},
        {kBlendAccumulate, true, true, "RADEON 9600 XT", 1, gpu::BlendSrcAlpha,
         gpu::BlendInvSrcAlpha, 1, gpu::BlendOne, gpu::BlendOne},
        {kBlendOpaque, false, true, "", 0, gpu::BlendZero, gpu::BlendOne, 0, gpu::BlendOne,
         gpu::BlendZero},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << c.colorWrite
                                        << " alpha " << c.alphaWrite << " on " << c.adapter);
        // Recreating the renderer with cleared caches lets each case start with nothing sent and
        // reread the adapter, whose quirk answer is cached once known; the description is
        // therefore set before Instance().
        TRenderer::Destroy();
        TRendererImpl::InvalidateStateCaches();
        device.adapterDescription = c.adapter;
        // impl is fetched again from the new instance because the old one belonged to the
        // destroyed renderer.
        impl = TRenderer::Instance()->GetImpl();
        SetSpriteState(c.mode);
        impl->SetColorWrite(c.colorWrite);
        impl->SetAlphaWrite(c.alphaWrite);
        Apply();
        EXPECT_EQ(device.LastRenderState(gpu::SeparateAlphaBlendEnable), c.separate);
        EXPECT_EQ(device.LastRenderState(gpu::SrcBlend), c.source);
        EXPECT_EQ(device.LastRenderState(gpu::DestBlend), c.destination);
        EXPECT_EQ(device.LastRenderState(gpu::AlphaBlendEnable), c.enable);
        EXPECT_EQ(device.LastRenderState(gpu::SrcBlendAlpha), c.sourceAlpha);
        EXPECT_EQ(device.LastRenderState(gpu::DestBlendAlpha), c.destinationAlpha);
    }
}

// The last two texture-stage calls set alpha: Opaque and Subtractive take alpha from the texture
// factor, the others from the texture; Normal modulates and the rest select the first argument.
TEST_F(DeviceState, OpaqueModesTakeAlphaFromTheFactor) {
    for (const int32_t mode : {kBlendNormal, kBlendOpaque, kBlendSubtractive, kBlendCopy}) {
        SCOPED_TRACE(mode);
        // Clearing the caches per mode makes every mode send its stage states, so the last two
        // calls belong to the current mode.
        TRendererImpl::InvalidateStateCaches();
        SetSpriteState(mode);
        Apply();
        const auto stages = device.CallsOf(Kind::TextureStageState);
        ASSERT_FALSE(stages.empty());
        const bool opaque = mode == kBlendOpaque || mode == kBlendSubtractive;
        EXPECT_EQ(stages.back(),
                  (Call{Kind::TextureStageState, 0, gpu::AlphaOp,
                        mode == kBlendNormal ? gpu::OpModulate : gpu::OpSelectArg1}));
        EXPECT_EQ(stages[stages.size() - 2], (Call{Kind::TextureStageState, 0, gpu::AlphaArg1,
                                                   opaque ? gpu::ArgTFactor : gpu::ArgTexture}));
    }
}

// An empty description gives false without caching; once a match is seen the answer is kept even
// when the description later changes.
TEST_F(DeviceState, AdapterQuirkIsAskedUntilTheAdapterIsKnown) {
    device.adapterDescription = "";
    EXPECT_FALSE(impl->IsMirage3Adapter());
    device.adapterDescription = "Mirage 3";
    EXPECT_TRUE(impl->IsMirage3Adapter());
    device.adapterDescription = "other";
    EXPECT_TRUE(impl->IsMirage3Adapter()); // cached once known
    EXPECT_FALSE(impl->IsRadeon9600XTAdapter());
}

// A failed call is logged with the error name, text, code, source file and line, and the cull mode
// is marked unsent so the next apply retries it.
TEST_F(DeviceState, FailedCallIsLoggedAndTheCullModeRetried) {
    SetSpriteState(kBlendNormal);
    impl->SetCullMode(kCullCounterClockwise);
    device.answer = gpu::kErrorInvalidCall;
    Apply();
    // Only the prefix is matched because a source line number follows.
    EXPECT_NE(Log().find("DX Error: GPU_INVALIDCALL: The call or one of its values is not "
                         "accepted. (0x88760001), File engine/render/rendererimpl.cpp, Line "),
              std::string::npos);
    EXPECT_EQ(impl->GetCurrentState().cullMode, TDeviceState::kNotSent);
    device.answer = gpu::kOk;
    Apply();
    // The retry sends exactly one render state, the cull mode; the other states from the failed
    // apply count as already sent.
    EXPECT_EQ(device.CallsOf(Kind::RenderState).size(), 1u);
    EXPECT_EQ(device.LastRenderState(gpu::CullMode), gpu::CullCounterClockwise);
}

// Address modes go to the sampler named by the last argument, 7 here; on V, 2 maps to mirror and 0
// to clamp.
TEST_F(DeviceState, AddressModesSendOnlyTheAxesThatChanged) {
    SetSpriteState(kBlendNormal);
    impl->SetAddressModes(1, 2, 7);
    Apply();
    const auto samplers = device.CallsOf(Kind::SamplerState);
    EXPECT_NE(std::find(samplers.begin(), samplers.end(),
                        Call{Kind::SamplerState, 7, gpu::AddressV, gpu::AddressMirror}),
              samplers.end());
    impl->SetAddressModes(1, 0, 7);
    Apply();
    // Only V changed, so the second apply sends exactly one sampler call.
    EXPECT_EQ(device.calls,
              (std::vector<Call>{{Kind::SamplerState, 7, gpu::AddressV, gpu::AddressClamp}}));
}

// With no device, ApplyState sends nothing and records nothing, leaving blendMode unsent.
TEST_F(DeviceState, WithoutDeviceNothingIsSentOrRecorded) {
    gpu::InstallDevice(nullptr);
    SetSpriteState(kBlendNormal);
    impl->ApplyState();
    EXPECT_EQ(impl->GetCurrentState().blendMode, TDeviceState::kNotSent);
    EXPECT_EQ(impl->GetOption("gfxnull"), KString("1"));
    gpu::InstallDevice(&device);
    EXPECT_EQ(impl->GetOption("gfxnull"), KString("0"));
    // The shutdown setting makes gfxnull report "1" even with a device installed; the impl's fps
    // option is empty by default.
    SetSetting("shutdown", "1");
    EXPECT_EQ(impl->GetOption("gfxnull"), KString("1"));
    SetSetting("shutdown", "");
    EXPECT_EQ(impl->GetOption("fps"), KString(""));
}

} // namespace
