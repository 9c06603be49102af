// Effects: the change flag, the alpha-reference correction, chains of passes,
// clones, class identities and what Apply hands the device state.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/render/effect3d.h"
#include "engine/render/rendererdata.h"
#include "engine/render/surfacetexture.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;

// A new effect counts as changed once; this starts from a quiet one.
TEffectRef Quiet(TEffectRef effect) {
    // CheckChanged returns the flag and clears it, so this one call swallows the report every new
    // effect starts with, and later checks see only changes made after it.
    effect->CheckChanged();
    return effect;
}

// These T2dEffect defaults are the baseline the other tests rely on. SetBlendMode(0) reports no
// change only because blend mode 0 and alpha reference 1 are already set, and SetFilter(0) counts
// as a change because the filter starts at 1.
TEST(Effect, DefaultsOfTheThreeClasses) {
    const T2dEffectRef effect = T2dEffect::Create();
    EXPECT_EQ(effect->GetBlendMode(), 0);
    EXPECT_EQ(effect->GetCullMode(), 1);
    EXPECT_TRUE(effect->GetColorWrite());
    EXPECT_TRUE(effect->GetAlphaWrite());
    EXPECT_FALSE(effect->GetDepthTest());
    EXPECT_FALSE(effect->GetDepthWrite());
    EXPECT_EQ(effect->GetAlphaRef(), 1);
    EXPECT_EQ(effect->GetFilter(), 1);
    EXPECT_EQ(effect->GetAddressU(), 0);
    EXPECT_EQ(effect->GetAddressV(), 0);
    EXPECT_EQ(effect->GetTexture(), nullptr);
    EXPECT_EQ(effect->GetNextPass(), nullptr);
}

// SetBlendMode also rewrites the alpha reference. Modes 1 and 5 give 0, and every other listed
// value, the out-of-range -1 included, gives 1. Any nonzero mode moves the blend field, so it is a
// change; mode 0 moves neither field.
TEST(Effect, SetBlendModeCorrectsTheAlphaReference) {
    const struct {
        int32_t mode;
        uint8_t alphaRef;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 0}, {6, 1}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TEffectRef effect = Quiet(T2dEffect::Create());
        effect->SetBlendMode(c.mode);
        EXPECT_EQ(effect->GetBlendMode(), c.mode);
        EXPECT_EQ(effect->GetAlphaRef(), c.alphaRef);
        // Mode 0 is the default: only a corrected reference would be a change.
        EXPECT_EQ(effect->CheckChanged(), c.mode != 0);
        EXPECT_FALSE(effect->CheckChanged());
    }
}

// A setter given the value its field already holds raises nothing. After blend mode 1 is reported,
// repeating it and setting cull 1, colour write on and depth test off (all current values) leaves
// the flag down. SetTexture never raises it, while SetFilter(0) moves the filter from 1 and does.
TEST(Effect, TheSameValueAgainIsNoChange) {
    TEffectRef effect = Quiet(T2dEffect::Create());
    effect->SetBlendMode(1);
    EXPECT_TRUE(effect->CheckChanged());
    effect->SetBlendMode(1);
    effect->SetCullMode(1);
    effect->SetColorWrite(true);
    effect->SetDepthTest(false);
    EXPECT_FALSE(effect->CheckChanged());
    // The texture and filter setters are reached through TBasicEffect, which the identity test
    // below shows is a base of T2dEffect.
    auto basic = std::static_pointer_cast<TBasicEffect>(effect);
    basic->SetTexture(testsupport::BlankSurface(2, 2)); // the renderer notices textures itself
    EXPECT_FALSE(effect->CheckChanged());
    basic->SetFilter(0);
    EXPECT_TRUE(effect->CheckChanged());
}

// CheckChanged on the first pass also asks the passes linked after it and clears their flags. So a
// change on the second is reported once, by the first, and the second then reads false. The first
// is quieted only after linking.
TEST(Effect, AChangeInALaterPassIsReportedByTheFirst) {
    TEffectRef first = T2dEffect::Create();
    TEffectRef second = Quiet(T2dEffect::Create());
    first->SetNextPass(second);
    Quiet(first);
    EXPECT_FALSE(first->CheckChanged());
    second->SetDepthWrite(true);
    EXPECT_TRUE(first->CheckChanged());
    EXPECT_FALSE(first->CheckChanged());
    EXPECT_FALSE(second->CheckChanged()); // the first asked it already
}

// Every setter gets a non-default value, so a field the clone left at its default would fail. The
// alpha reference of 0 comes from the correction for blend mode 5. Texture and next pass compare
// equal as pointers, so the clone refers to the same objects.
TEST(Effect, ACloneCopiesEveryFieldAndSharesPassAndTexture) {
    auto effect = T2dEffect::Create();
    const TEffectRef next = T2dEffect::Create();
    const TTextureRef texture = testsupport::BlankSurface(2, 2);
    effect->SetBlendMode(5);
    effect->SetCullMode(3);
    effect->SetColorWrite(false);
    effect->SetAlphaWrite(false);
    effect->SetDepthTest(true);
    effect->SetDepthWrite(true);
    effect->SetFilter(0);
    effect->SetAddressU(1);
    effect->SetAddressV(2);
    effect->SetTexture(texture);
    effect->SetNextPass(next);
    const TEffectRef copy = effect->Clone();
    ASSERT_NE(copy, effect);
    ASSERT_TRUE(copy->IsA(T2dEffect::ClassId()));
    const auto& c = static_cast<const T2dEffect&>(*copy);
    EXPECT_EQ(c.GetBlendMode(), 5);
    EXPECT_EQ(c.GetAlphaRef(), 0);
    EXPECT_EQ(c.GetCullMode(), 3);
    EXPECT_FALSE(c.GetColorWrite());
    EXPECT_FALSE(c.GetAlphaWrite());
    EXPECT_TRUE(c.GetDepthTest());
    EXPECT_TRUE(c.GetDepthWrite());
    EXPECT_EQ(c.GetFilter(), 0);
    EXPECT_EQ(c.GetAddressU(), 1);
    EXPECT_EQ(c.GetAddressV(), 2);
    EXPECT_EQ(c.GetTexture(), texture);
    EXPECT_EQ(c.GetNextPass(), next);
    EXPECT_TRUE(copy->CheckChanged()); // the change flag is copied too
}

// Each case lists the class IDs its effect must accept. Every other ID in the full set must be
// refused, by IsA and IsKindOf alike. TToonShadingEffect sits directly on TEffect, while
// TInkingEffect sits on T3dEffect and so is also a TBasicEffect.
TEST(Effect, EveryClassKnowsItsNameItsIdentityAndItsBases) {
    const struct {
        std::function<TEffectRef()> make;
        const char* name;
        std::vector<TClassId> is;
    } cases[] = {
        {[] { return std::make_shared<TEffect>(); }, "TEffect", {TEffect::ClassId()}},
        {[] { return T2dEffect::Create(); },
         "T2dEffect",
         {T2dEffect::ClassId(), TBasicEffect::ClassId(), TEffect::ClassId()}},
        {T3dEffect::Create,
         "T3dEffect",
         {T3dEffect::ClassId(), TBasicEffect::ClassId(), TEffect::ClassId()}},
        {TToonShadingEffect::Create,
         "TToonShadingEffect",
         {TToonShadingEffect::ClassId(), TEffect::ClassId()}},
        {TInkingEffect::Create,
         "TInkingEffect",
         {TInkingEffect::ClassId(), T3dEffect::ClassId(), TBasicEffect::ClassId(),
          TEffect::ClassId()}},
    };
    const TClassId all[] = {
        TEffect::ClassId(),   TBasicEffect::ClassId(),       T2dEffect::ClassId(),
        T3dEffect::ClassId(), TToonShadingEffect::ClassId(), TInkingEffect::ClassId()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TEffectRef effect = c.make();
        EXPECT_STREQ(effect->GetClassName(), c.name);
        // The clone keeps the class name, so Clone builds the derived class rather than a plain
        // TEffect.
        EXPECT_STREQ(effect->Clone()->GetClassName(), c.name);
        for (const TClassId id : all) {
            const bool want = std::find(c.is.begin(), c.is.end(), id) != c.is.end();
            EXPECT_EQ(effect->IsA(id), want);
            EXPECT_EQ(effect->IsKindOf(id), want);
        }
    }
    EXPECT_EQ(TEffect::ClassId(), TEffect::ClassId());
}

// The 3D classes start unlike T2dEffect: cull 3 instead of 1, depth test and write on, and both
// address modes 1. TInkingEffect gets these through T3dEffect. TToonShadingEffect is not a
// TBasicEffect, so it is checked only through TEffect getters.
TEST(Effect, ThreeDimensionalEffectsStartWithTheirDefaults) {
    for (const TEffectRef& effect : {T3dEffect::Create(), TInkingEffect::Create()}) {
        const auto& e = static_cast<const TBasicEffect&>(*effect);
        EXPECT_EQ(e.GetCullMode(), 3);
        EXPECT_TRUE(e.GetDepthTest());
        EXPECT_TRUE(e.GetDepthWrite());
        EXPECT_EQ(e.GetAddressU(), 1);
        EXPECT_EQ(e.GetAddressV(), 1);
    }
    const TEffectRef toon = TToonShadingEffect::Create();
    EXPECT_EQ(toon->GetCullMode(), 3);
    EXPECT_TRUE(toon->GetDepthTest());
}

using EffectApply = RenderFixture;

// Apply copies the effect into the desired device state. Alpha write keeps its default true,
// alphaTestRef is 1 because blend mode 2 leaves the reference at 1, and depth write stays false. U
// lands at addressModes[0][0] and V at [0][1].
TEST_F(EffectApply, ApplyHandsEveryValueToTheDesiredState) {
    auto effect = T2dEffect::Create();
    effect->SetBlendMode(2);
    effect->SetCullMode(2);
    effect->SetColorWrite(false);
    effect->SetDepthTest(true);
    effect->SetFilter(0);
    effect->SetAddressU(2);
    effect->SetAddressV(1);
    EXPECT_TRUE(effect->Apply(*impl, *renderer->GetData()));
    const TDeviceState& state = impl->GetDesiredState();
    EXPECT_EQ(state.blendMode, 2);
    EXPECT_EQ(state.cullMode, 2);
    EXPECT_FALSE(state.colorWrite);
    EXPECT_TRUE(state.alphaWrite);
    EXPECT_EQ(state.alphaTestRef, 1);
    EXPECT_TRUE(state.depthTest);
    EXPECT_FALSE(state.depthWrite);
    EXPECT_EQ(state.filter, 0);
    EXPECT_EQ(state.addressModes[0][0], 2);
    EXPECT_EQ(state.addressModes[0][1], 1);
}

} // namespace
