#include "effect3d.h"

#include "engine/core/effect.pb.h"

namespace KS50 {

namespace {

constexpr char k3dEffectToken = 0, kToonShadingEffectToken = 0, kInkingEffectToken = 0;

} // namespace

// ---- T3dEffect

TClassId T3dEffect::ClassId() {
    return &k3dEffectToken;
}

TEffectRef T3dEffect::Create() {
    return std::make_shared<T3dEffect>();
}

T3dEffect::T3dEffect() {
    Set3dDefaults();
}

bool T3dEffect::IsA(TClassId id) const {
    return id == ClassId() || TBasicEffect::IsA(id);
}

TEffectRef T3dEffect::Clone() const {
    return TEffectRef(new T3dEffect(*this));
}

void T3dEffect::Save(KsProtoBuf::Effect& message) const {
    TBasicEffect::Save(message);
    message.mutable_effect3d();
}

// ---- TToonShadingEffect

TClassId TToonShadingEffect::ClassId() {
    return &kToonShadingEffectToken;
}

TEffectRef TToonShadingEffect::Create() {
    return std::make_shared<TToonShadingEffect>();
}

TToonShadingEffect::TToonShadingEffect() {
    Set3dDefaults();
}

bool TToonShadingEffect::IsA(TClassId id) const {
    return id == ClassId() || TEffect::IsA(id);
}

TEffectRef TToonShadingEffect::Clone() const {
    return TEffectRef(new TToonShadingEffect(*this));
}

void TToonShadingEffect::Save(KsProtoBuf::Effect& message) const {
    message.mutable_toon_shading_effect();
    TEffect::Save(message);
}

// ---- TInkingEffect

TClassId TInkingEffect::ClassId() {
    return &kInkingEffectToken;
}

TEffectRef TInkingEffect::Create() {
    return std::make_shared<TInkingEffect>();
}

bool TInkingEffect::IsA(TClassId id) const {
    return id == ClassId() || T3dEffect::IsA(id);
}

TEffectRef TInkingEffect::Clone() const {
    return TEffectRef(new TInkingEffect(*this));
}

void TInkingEffect::Save(KsProtoBuf::Effect& message) const {
    T3dEffect::Save(message);
    message.mutable_inking_effect();
}

} // namespace KS50
