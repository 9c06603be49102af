// Effects saved into effect messages and built again from them, through the
// bytes of the format.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/effect.pb.h"
#include "engine/core/messageparse.h"
#include "engine/render/effect3d.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;

// A texture known by its name only.
class NamedTexture : public testsupport::StubTexture {
public:
    // Only the name is overridden. Save writes it as the texture field, and since no file by that
    // name is found, loading leaves the texture empty.
    KString GetName() const override { return "wood.png"; }
};

class EffectMessages : public RenderFixture {
protected:
    // Saves the effect, sends it through bytes and builds it again.
    TEffectRef RoundTrip(const TEffect& effect) {
        // Save, serialize, parse and build is the whole path a stored effect takes. The model path
        // handed to CreateFromMessage is where texture names are looked for. CreateFromMessage can
        // return null, so callers assert before dereferencing.
        KsProtoBuf::Effect saved;
        effect.Save(saved);
        KsProtoBuf::Effect read;
        const std::string bytes = saved.SerializeAsString();
        // This is EXPECT rather than ASSERT because a fatal gtest assertion needs a void function.
        // A failed parse is recorded, and the build still runs on whatever was read.
        EXPECT_TRUE(ParseMessage(bytes.data(), bytes.size(), read));
        return TEffect::CreateFromMessage("models/tree.p3d", read);
    }
};

TEST_F(EffectMessages, EveryEffectClassComesBackAsItself) {
    // T2dEffect::Create is wrapped in TEffectRef so that every element of the braced list has one
    // type, which the range-for needs in order to deduce it.
    for (const TEffectRef& effect :
         {std::make_shared<TEffect>(), TEffectRef(T2dEffect::Create()), T3dEffect::Create(),
          TToonShadingEffect::Create(), TInkingEffect::Create()}) {
        SCOPED_TRACE(effect->GetClassName());
        effect->SetBlendMode(3);
        effect->SetCullMode(2);
        effect->SetDepthTest(true);
        effect->SetDepthWrite(false);
        effect->SetColorWrite(false);
        // Only TEffect-level fields are set and compared, so the check holds for the plain TEffect
        // too.
        const TEffectRef back = RoundTrip(*effect);
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->GetClassName(), effect->GetClassName());
        EXPECT_EQ(back->GetBlendMode(), 3);
        EXPECT_EQ(back->GetCullMode(), 2);
        EXPECT_TRUE(back->GetDepthTest());
        EXPECT_FALSE(back->GetDepthWrite());
        EXPECT_FALSE(back->GetColorWrite());
    }
}

// Filter 0 is stored as FILTER_POINT, address 2 as ADDRESS_MIRROR and address 1 as ADDRESS_WRAP,
// and each maps back to its number on load. This message goes to CreateFromMessage directly,
// without the byte step.
TEST_F(EffectMessages, TheBasicPartComesBackAndTheTextureIsSavedByName) {
    auto effect = T2dEffect::Create();
    effect->SetFilter(0);
    effect->SetAddressU(2);
    effect->SetAddressV(1);
    effect->SetTexture(std::make_shared<NamedTexture>());
    KsProtoBuf::Effect message;
    effect->Save(message);
    EXPECT_EQ(message.basic_effect().texture(), "wood.png");
    EXPECT_EQ(message.basic_effect().filter(), KsProtoBuf::FILTER_POINT);
    EXPECT_EQ(message.basic_effect().address_u(), KsProtoBuf::ADDRESS_MIRROR);
    EXPECT_EQ(message.basic_effect().address_v(), KsProtoBuf::ADDRESS_WRAP);
    const TEffectRef back = TEffect::CreateFromMessage("models/tree.p3d", message);
    ASSERT_NE(back, nullptr);
    const auto& basic = static_cast<const TBasicEffect&>(*back);
    EXPECT_EQ(basic.GetFilter(), 0);
    EXPECT_EQ(basic.GetAddressU(), 2);
    EXPECT_EQ(basic.GetAddressV(), 1);
    // No image is found by that name, beside the file or as stored.
    EXPECT_EQ(basic.GetTexture(), nullptr);
}

TEST_F(EffectMessages, ValuesWithoutAStoredFormReadBackAsMinusOne) {
    // The render-target blend modes and out-of-range values have no stored
    // form: they are written as 1, which reads back as -1.
    for (const int32_t mode : {5, 6}) {
        auto effect = T2dEffect::Create();
        effect->SetBlendMode(mode);
        KsProtoBuf::Effect message;
        effect->Save(message);
        // The saved enum is BLEND_NO_VALUE, so the original 5 or 6 is lost and loads as -1.
        EXPECT_EQ(message.abstract_effect().blend_mode(), KsProtoBuf::BLEND_NO_VALUE);
        EXPECT_EQ(RoundTrip(*effect)->GetBlendMode(), -1) << mode;
    }
    auto effect = T2dEffect::Create();
    // Cull 7 and filter 4 are outside what the format stores, and both load as -1 the same way.
    effect->SetCullMode(7);
    effect->SetFilter(4);
    const TEffectRef back = RoundTrip(*effect);
    EXPECT_EQ(back->GetCullMode(), -1);
    EXPECT_EQ(static_cast<const TBasicEffect&>(*back).GetFilter(), -1);
}

// The stored value is mode + 2: mode 0 saves as 2 and mode 3 as 5, and loading removes the shift
// to give the mode back.
TEST_F(EffectMessages, BlendModesZeroToFourAreStoredShiftedByTwo) {
    for (int32_t mode = 0; mode <= 4; ++mode) {
        auto effect = T2dEffect::Create();
        effect->SetBlendMode(mode);
        KsProtoBuf::Effect message;
        effect->Save(message);
        EXPECT_EQ(message.abstract_effect().blend_mode(), mode + 2);
        EXPECT_EQ(RoundTrip(*effect)->GetBlendMode(), mode);
    }
}

// Save nests each later pass inside the next field of the one before, so three passes make two
// levels of next. CreateFromMessage walks them back, builds each level as its own class and links
// it as the next pass.
TEST_F(EffectMessages, AChainOfThreeComesBackLinkedEachOfItsClass) {
    TEffectRef first = T3dEffect::Create(), second = TInkingEffect::Create();
    TEffectRef third = T2dEffect::Create();
    first->SetNextPass(second);
    second->SetNextPass(third);
    third->SetBlendMode(2);
    KsProtoBuf::Effect message;
    first->Save(message);
    ASSERT_TRUE(message.has_next() && message.next().has_next());
    EXPECT_FALSE(message.next().next().has_next());
    const TEffectRef back = RoundTrip(*first);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetNextPass(), nullptr);
    ASSERT_NE(back->GetNextPass()->GetNextPass(), nullptr);
    EXPECT_STREQ(back->GetClassName(), "T3dEffect");
    EXPECT_STREQ(back->GetNextPass()->GetClassName(), "TInkingEffect");
    EXPECT_STREQ(back->GetNextPass()->GetNextPass()->GetClassName(), "T2dEffect");
    EXPECT_EQ(back->GetNextPass()->GetNextPass()->GetBlendMode(), 2);
    EXPECT_EQ(back->GetNextPass()->GetNextPass()->GetNextPass(), nullptr);
}

// The factory goes by which parts are present, not by a type field. With both the inking and 3D
// parts it builds TInkingEffect, so the inking part wins. The abstract part alone gives a plain
// TEffect, and an empty message gives null.
TEST_F(EffectMessages, TheFactoryPicksTheClassByThePartsPresent) {
    const struct {
        const char* name;
        void (*fill)(KsProtoBuf::Effect&);
        const char* made; // null: nothing
    } cases[] = {
        {"inking and 3D",
         [](KsProtoBuf::Effect& m) {
             m.mutable_effect3d();
             m.mutable_inking_effect();
         },
         "TInkingEffect"},
        {"toon shading", [](KsProtoBuf::Effect& m) { m.mutable_toon_shading_effect(); },
         "TToonShadingEffect"},
        {"3D", [](KsProtoBuf::Effect& m) { m.mutable_effect3d(); }, "T3dEffect"},
        {"2D", [](KsProtoBuf::Effect& m) { m.mutable_effect2d(); }, "T2dEffect"},
        {"abstract", [](KsProtoBuf::Effect& m) { m.mutable_abstract_effect(); }, "TEffect"},
        {"nothing", [](KsProtoBuf::Effect&) {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KsProtoBuf::Effect message;
        c.fill(message);
        const TEffectRef effect = TEffect::CreateFromMessage("a.p3d", message);
        if (!c.made) {
            EXPECT_EQ(effect, nullptr);
            continue;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_STREQ(effect->GetClassName(), c.made);
    }
}

// Abstract and basic parts without a 2D or 3D part name no class that can be built, so the factory
// returns null and writes one log line.
TEST_F(EffectMessages, ABasicPartAloneMakesNothingAndSaysSo) {
    KsProtoBuf::Effect message;
    message.mutable_abstract_effect();
    message.mutable_basic_effect()->set_texture("wood.png");
    EXPECT_EQ(TEffect::CreateFromMessage("a.p3d", message), nullptr);
    EXPECT_EQ(CountInLog("An un-subclassed TBasicEffect was found in the p3d file.  "
                         "TBasicEffects cannot be instantiated."),
              1);
}

// Only an empty 2D part is present. Blend, cull and filter read back as -1, and colour write and
// depth test as false. Alpha write is not carried by the message, so it keeps the constructor's
// true. The alpha reference of 1 matches what blend mode -1 gives in the setter table.
TEST_F(EffectMessages, AbsentPartsReadAsTheirDefaults) {
    KsProtoBuf::Effect message;
    message.mutable_effect2d();
    const TEffectRef effect = TEffect::CreateFromMessage("a.p3d", message);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetBlendMode(), -1);
    EXPECT_EQ(effect->GetCullMode(), -1);
    EXPECT_FALSE(effect->GetColorWrite());
    EXPECT_FALSE(effect->GetDepthTest());
    EXPECT_TRUE(effect->GetAlphaWrite()); // not stored: kept
    EXPECT_EQ(effect->GetAlphaRef(), 1);
    EXPECT_EQ(static_cast<const TBasicEffect&>(*effect).GetFilter(), -1);
}

// Shade 1 saves as SHADE_FLAT and 2 as SHADE_GOURAUD, and both load back unchanged. Modes 3 and 0
// save as SHADE_NO_VALUE and load as -1. The effect lives on the stack because RoundTrip takes a
// reference.
TEST_F(EffectMessages, TheShadeModeIsStoredShiftedAndOneLoadsAsMinusOne) {
    const struct {
        int32_t mode;
        KsProtoBuf::ShadeMode stored;
        int32_t back;
    } cases[] = {{1, KsProtoBuf::SHADE_FLAT, 1},
                 {2, KsProtoBuf::SHADE_GOURAUD, 2},
                 {3, KsProtoBuf::SHADE_NO_VALUE, -1},
                 {0, KsProtoBuf::SHADE_NO_VALUE, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        T3dEffect effect;
        effect.SetShadeMode(c.mode);
        KsProtoBuf::Effect message;
        effect.Save(message);
        EXPECT_EQ(message.effect3d().shade_mode(), c.stored);
        EXPECT_EQ(static_cast<const T3dEffect&>(*RoundTrip(effect)).GetShadeMode(), c.back);
    }
}

// Colours come back with less precision. Each loaded channel may sit below the original by less
// than 1/255, and never above it beyond 1e-6 of float noise. For example, 0.33 could return as
// 84/255, about 0.3294, which loses about 0.0006. Power is compared exactly.
TEST_F(EffectMessages, MaterialsAndColoursComeBackToOne255thBelowAtMost) {
    TMaterial material{TColor(0.5f, 0.25f, 1, 1), TColor(0.1f, 0.2f, 0.3f, 0.4f),
                       TColor(0.9f, 0.8f, 0.7f, 0.6f), TColor(0, 0.33f, 0.66f, 1), 12.5f};
    T3dEffect effect;
    effect.SetMaterial(material);
    effect.SetAmbientColor(TColor(0.3f, 0.6f, 0.9f, 1));
    effect.SetUseAmbientColor(true);
    const TEffectRef loaded = RoundTrip(effect);
    const auto& back = static_cast<const T3dEffect&>(*loaded);
    const TMaterial& got = back.GetMaterial();
    const TColor pairs[][2] = {{got.diffuse, material.diffuse},
                               {got.ambient, material.ambient},
                               {got.specular, material.specular},
                               {got.emissive, material.emissive},
                               {back.GetAmbientColor(), TColor(0.3f, 0.6f, 0.9f, 1)}};
    for (const auto& pair : pairs)
        for (const auto component : {&TColor::r, &TColor::g, &TColor::b, &TColor::a}) {
            // Each channel is read through a pointer to member, so one loop covers r, g, b and a
            // of all five pairs.
            const float lost = pair[1].*component - pair[0].*component;
            EXPECT_GE(lost, -1e-6f);
            EXPECT_LT(lost, 1.0f / 255);
        }
    EXPECT_EQ(got.power, 12.5f);
    EXPECT_TRUE(back.GetUseAmbientColor());
}

// The message is built by hand. Shade mode and ambient colour come from the 3D part, ink width and
// colour from the inking part. The packed argb values must equal TColor built from the same
// TColor32.
TEST_F(EffectMessages, The3dAndInkingPartsBuildAnInkingEffectThatReadsBoth) {
    KsProtoBuf::Effect message;
    KsProtoBuf::Effect3d& threeD = *message.mutable_effect3d();
    threeD.set_shade_mode(KsProtoBuf::SHADE_FLAT);
    threeD.set_use_ambient_color(true);
    threeD.mutable_ambient_color()->set_argb(0xFF336699);
    message.mutable_inking_effect()->set_ink_width(2.5f);
    message.mutable_inking_effect()->mutable_ink_color()->set_argb(0x80FF0000);
    const TEffectRef effect = TEffect::CreateFromMessage("a.p3d", message);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->IsA(TInkingEffect::ClassId()));
    const auto& ink = static_cast<const TInkingEffect&>(*effect);
    EXPECT_EQ(ink.GetShadeMode(), kShadeFlat);
    EXPECT_TRUE(ink.GetUseAmbientColor());
    EXPECT_EQ(ink.GetAmbientColor(), TColor(TColor32(0xFF336699u)));
    EXPECT_EQ(ink.GetInkWidth(), 2.5f);
    EXPECT_EQ(ink.GetInkColor(), TColor(TColor32(0x80FF0000u)));

    // Without its width the ink is 0 wide; saved, every level writes its part.
    message.mutable_inking_effect()->clear_ink_width();
    EXPECT_EQ(static_cast<const TInkingEffect&>(*TEffect::CreateFromMessage("a.p3d", message))
                  .GetInkWidth(),
              0.0f);
    // The 3D part is written beside the inking part, not inside it, which is what lets the factory
    // see both and rebuild a TInkingEffect.
    KsProtoBuf::Effect saved;
    ink.Save(saved);
    EXPECT_TRUE(saved.has_inking_effect() && saved.has_effect3d() && saved.has_basic_effect() &&
                saved.has_abstract_effect());
    EXPECT_FALSE(saved.inking_effect().has_effect3d());
    EXPECT_EQ(saved.inking_effect().ink_width(), 2.5f);
}

// Toon shading is not a TBasicEffect, so its save writes only the toon and abstract parts. Texture
// names stay unset when no texture is attached, and the load then gives null textures.
TEST_F(EffectMessages, ToonTexturesAreSavedByNameAndOnesThatNameNoFileLoadEmpty) {
    TToonShadingEffect bare;
    KsProtoBuf::Effect message;
    bare.Save(message);
    EXPECT_TRUE(message.has_toon_shading_effect() && message.has_abstract_effect());
    EXPECT_FALSE(message.has_basic_effect());
    EXPECT_FALSE(message.toon_shading_effect().has_texture());
    EXPECT_FALSE(message.toon_shading_effect().has_ramp_texture());
    const TEffectRef bareBack = RoundTrip(bare);
    const auto& back = static_cast<const TToonShadingEffect&>(*bareBack);
    EXPECT_EQ(back.GetTexture(), nullptr);
    EXPECT_EQ(back.GetRampTexture(), nullptr);

    TToonShadingEffect named;
    named.SetTexture(std::make_shared<NamedTexture>());
    named.SetRampTexture(std::make_shared<NamedTexture>());
    KsProtoBuf::Effect withNames;
    named.Save(withNames);
    EXPECT_EQ(withNames.toon_shading_effect().texture(), "wood.png");
    EXPECT_EQ(withNames.toon_shading_effect().ramp_texture(), "wood.png");
    // Both names were saved, yet no wood.png is found for models/tree.p3d, so both textures load
    // as null.
    const TEffectRef loaded = TEffect::CreateFromMessage("models/tree.p3d", withNames);
    const auto& missing = static_cast<const TToonShadingEffect&>(*loaded);
    EXPECT_EQ(missing.GetTexture(), nullptr);
    EXPECT_EQ(missing.GetRampTexture(), nullptr);
}

// ParseMessage reports bad bytes by returning false instead of throwing, and logs one line naming
// the message type for each failure.
TEST_F(EffectMessages, BadBytesFailWithOneLogLineAndNoException) {
    const std::string garbage = "\x0a\xff\xff\xff\xff\x0f garbage";
    KsProtoBuf::Effect message;
    bool parsed = true;
    EXPECT_NO_THROW(parsed = ParseMessage(garbage.data(), garbage.size(), message));
    EXPECT_FALSE(parsed);
    EXPECT_EQ(CountInLog("Can't parse message of type \"KsProtoBuf.Effect\""), 1);

    // Cut short inside the nested next pass.
    auto effect = T2dEffect::Create();
    effect->SetNextPass(T2dEffect::Create());
    KsProtoBuf::Effect saved;
    effect->Save(saved);
    const std::string bytes = saved.SerializeAsString();
    EXPECT_FALSE(ParseMessage(bytes.data(), bytes.size() - 3, message));
    // The log count accumulates over the test, so 2 means this truncated parse added exactly one
    // line.
    EXPECT_EQ(CountInLog("Can't parse message of type \"KsProtoBuf.Effect\""), 2);
}

} // namespace
