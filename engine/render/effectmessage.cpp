// Effects in the effect messages of the 3D asset format: saving, loading and
// the factory that picks the class from the parts a message holds. Every
// enumeration is stored shifted, with 1 standing for "no value"; colours and
// materials travel as packed 8-bit colours.
#include "engine/base/log.h"
#include "engine/core/effect.pb.h"
#include "engine/core/messageconversions.h"
#include "engine/render/effect.h"
#include "engine/render/effect3d.h"

namespace KS50 {

namespace {

// Engine value v in first..last is stored as v + shift; anything else as 1.
int32_t ToStored(int32_t value, int32_t first, int32_t last, int32_t shift) {
    return value >= first && value <= last ? value + shift : 1;
}

// The reverse: stored values first + shift..last + shift, else -1.
int32_t FromStored(int32_t stored, int32_t first, int32_t last, int32_t shift) {
    return stored >= first + shift && stored <= last + shift ? stored - shift : -1;
}

// The render-target modes past it have no stored value.
constexpr int32_t kLastBlendMode = kBlendMultiplicative;

// The folder of the file the message came from, with its "/"; a file with
// no folder gives none (not "/", which would be the file-system root).
KString FolderOf(const KString& path) {
    const int32_t slash = path.FindChar('/', KStringFlags::Backwards);
    return slash < 0 ? KString() : path.Mid(0, slash + 1);
}

// A texture named in a message: first next to the file, then as stored.
TTextureRef FindEffectTexture(const KString& path, const KString& name) {
    const KString folder = FolderOf(path);
    if (!folder.IsEmpty())
        if (TTextureRef texture = TTexture::Get(folder + name)) return texture;
    return TTexture::Get(name);
}

TEffectRef LoadNew(TEffectRef effect, const KString& path, const KsProtoBuf::Effect& message) {
    if (effect) effect->Load(path, message);
    return effect;
}

} // namespace

void TEffect::Save(KsProtoBuf::Effect& message) const {
    KsProtoBuf::AbstractEffect& part = *message.mutable_abstract_effect();
    part.set_depth_write(m_depthWrite != 0);
    part.set_depth_test(m_depthTest != 0);
    part.set_stage_flag(m_colorWrite != 0);
    part.set_blend_mode(
        static_cast<KsProtoBuf::BlendMode>(ToStored(m_blendMode, kBlendNormal, kLastBlendMode, 2)));
    part.set_cull_mode(static_cast<KsProtoBuf::CullMode>(
        ToStored(m_cullMode, kCullNone, kCullCounterClockwise, 1)));
    if (m_nextPass) m_nextPass->Save(*message.mutable_next());
}

void TEffect::Load(const KString& path, const KsProtoBuf::Effect& message) {
    const KsProtoBuf::AbstractEffect& part = message.abstract_effect();
    m_depthWrite = part.depth_write();
    m_depthTest = part.depth_test();
    m_colorWrite = part.stage_flag();
    m_blendMode = FromStored(part.blend_mode(), kBlendNormal, kLastBlendMode, 2);
    m_cullMode = FromStored(part.cull_mode(), kCullNone, kCullCounterClockwise, 1);
    if (message.has_next()) SetNextPass(CreateFromMessage(path, message.next()));
}

void TBasicEffect::Save(KsProtoBuf::Effect& message) const {
    KsProtoBuf::BasicEffect& part = *message.mutable_basic_effect();
    part.set_filter(static_cast<KsProtoBuf::Filter>(ToStored(m_filter, 0, 1, 2)));
    part.set_address_u(static_cast<KsProtoBuf::AddressMode>(ToStored(m_addressU, 0, 2, 2)));
    part.set_address_v(static_cast<KsProtoBuf::AddressMode>(ToStored(m_addressV, 0, 2, 2)));
    if (m_texture) part.set_texture(m_texture->GetName().CStr());
    TEffect::Save(message);
}

void TBasicEffect::Load(const KString& path, const KsProtoBuf::Effect& message) {
    const KsProtoBuf::BasicEffect& part = message.basic_effect();
    m_filter = FromStored(part.filter(), 0, 1, 2);
    m_addressU = FromStored(part.address_u(), 0, 2, 2);
    m_addressV = FromStored(part.address_v(), 0, 2, 2);
    if (part.has_texture()) m_texture = FindEffectTexture(path, KString(part.texture().c_str()));
    TEffect::Load(path, message);
}

// The Effect2d part marks the class, so that a saved 2D effect loads back.
void T2dEffect::Save(KsProtoBuf::Effect& message) const {
    message.mutable_effect2d();
    TBasicEffect::Save(message);
}

void T3dEffect::Save(KsProtoBuf::Effect& message) const {
    TBasicEffect::Save(message);
    KsProtoBuf::Effect3d& part = *message.mutable_effect3d();
    ToMessage(m_material, *part.mutable_effect_material());
    part.set_use_ambient_color(m_useAmbientColor);
    part.set_shade_mode(
        static_cast<KsProtoBuf::ShadeMode>(ToStored(m_shadeMode, kShadeFlat, kShadeGouraud, 1)));
    ToMessage(m_ambientColor, *part.mutable_ambient_color());
}

// The lights are not stored: they keep their values.
void T3dEffect::Load(const KString& path, const KsProtoBuf::Effect& message) {
    TBasicEffect::Load(path, message);
    const KsProtoBuf::Effect3d& part = message.effect3d();
    FromMessage(part.effect_material(), m_material);
    m_useAmbientColor = part.use_ambient_color();
    m_shadeMode = FromStored(part.shade_mode(), kShadeFlat, kShadeGouraud, 1);
    FromMessage(part.ambient_color(), m_ambientColor);
}

void TToonShadingEffect::Save(KsProtoBuf::Effect& message) const {
    KsProtoBuf::ToonShadingEffect& part = *message.mutable_toon_shading_effect();
    if (m_texture) part.set_texture(m_texture->GetName().CStr());
    if (m_rampTexture) part.set_ramp_texture(m_rampTexture->GetName().CStr());
    part.set_use_ambient_color(m_useAmbientColor);
    ToMessage(m_ambientColor, *part.mutable_ambient_color());
    ToMessage(m_material, *part.mutable_effect_material());
    TEffect::Save(message);
}

// Texture names are used as stored, not beside the file.
void TToonShadingEffect::Load(const KString& path, const KsProtoBuf::Effect& message) {
    const KsProtoBuf::ToonShadingEffect& part = message.toon_shading_effect();
    if (part.has_texture()) m_texture = TTexture::Get(KString(part.texture().c_str()));
    if (part.has_ramp_texture())
        m_rampTexture = TTexture::Get(KString(part.ramp_texture().c_str()));
    m_useAmbientColor = part.use_ambient_color();
    FromMessage(part.ambient_color(), m_ambientColor);
    FromMessage(part.effect_material(), m_material);
    TEffect::Load(path, message);
}

void TInkingEffect::Save(KsProtoBuf::Effect& message) const {
    T3dEffect::Save(message);
    KsProtoBuf::InkingEffect& part = *message.mutable_inking_effect();
    part.set_ink_width(m_inkWidth);
    ToMessage(m_inkColor, *part.mutable_ink_color());
}

void TInkingEffect::Load(const KString& path, const KsProtoBuf::Effect& message) {
    T3dEffect::Load(path, message);
    const KsProtoBuf::InkingEffect& part = message.inking_effect();
    m_inkWidth = part.ink_width();
    FromMessage(part.ink_color(), m_inkColor);
}

TEffectRef TEffect::CreateFromMessage(const KString& path, const KsProtoBuf::Effect& message) {
    if (message.has_inking_effect()) return LoadNew(TInkingEffect::Create(), path, message);
    if (message.has_toon_shading_effect())
        return LoadNew(TToonShadingEffect::Create(), path, message);
    if (message.has_effect3d()) return LoadNew(T3dEffect::Create(), path, message);
    if (message.has_effect2d()) return LoadNew(T2dEffect::Create(), path, message);
    if (message.has_basic_effect()) {
        WriteLog("An un-subclassed TBasicEffect was found in the p3d file.  TBasicEffects cannot "
                 "be instantiated.");
        return TEffectRef();
    }
    if (message.has_abstract_effect()) return LoadNew(std::make_shared<TEffect>(), path, message);
    return TEffectRef();
}

} // namespace KS50
