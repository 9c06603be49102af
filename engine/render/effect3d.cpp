/*
 * Builds, identifies and applies the lit textured effect and the toon-shading effect. Both
 * constructors switch off every own light and take the 3D defaults. T3dEffect's Apply runs its
 * base classes' Apply first and returns their batching answer. The toon effect sets its own
 * textures and lighting first and runs only TEffect::Apply, last. Both fill device light slots
 * through ApplyLights, own lights before scene lights.
 */
#include "effect3d.h"

#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"

namespace KS50 {

namespace {

constexpr char k3dEffectToken = 0, kToonShadingEffectToken = 0;

// Every light of an effect starts as the default light, switched off.
template <size_t N> void DisableAll(TLight (&lights)[N]) {
    // Only the enabled flag changes; the other fields keep the defaults of TLight.
    for (TLight& light : lights)
        light.enabled = false;
}

// Fills device light slots from 0: the enabled own lights first, then enabled
// scene lights while slots are left. Later slots keep what they held.
template <size_t N>
void ApplyLights(TRendererImpl& impl, const TRendererData& data, const TLight (&own)[N],
                 uint32_t slots) {
    // Slots are counted in order. With four slots, own lights 0 and 2 enabled and three scene
    // lights enabled: slots 0 and 1 get the own lights, slots 2 and 3 the first two scene lights,
    // and the third scene light is dropped.
    uint32_t used = 0;
    for (const TLight& light : own)
        if (light.enabled && used < slots) impl.SetLight(used++, light);
    for (const TLight& light : data.deviceState.lights)
        if (light.enabled && used < slots) impl.SetLight(used++, light);
}

} // namespace

// ---- T3dEffect

TClassId T3dEffect::ClassId() {
    return &k3dEffectToken;
}

TEffectRef T3dEffect::Create() {
    return std::make_shared<T3dEffect>();
}

T3dEffect::T3dEffect() {
    DisableAll(m_lights);
    // Resolves to TBasicEffect's version, so the texture also wraps in both directions.
    Set3dDefaults();
}

bool T3dEffect::IsA(TClassId id) const {
    return id == ClassId() || TBasicEffect::IsA(id);
}

TEffectRef T3dEffect::Clone() const {
    return TEffectRef(new T3dEffect(*this));
}

bool T3dEffect::Apply(TRendererImpl& impl, TRendererData& data) {
    const bool batched = TBasicEffect::Apply(impl, data);
    impl.SetMaterial(m_material);
    impl.SetShadeMode(m_shadeMode);
    // The scene's ambient colour is the one the renderer front end keeps.
    impl.SetAmbientColor(m_useAmbientColor ? m_ambientColor : data.deviceState.ambient);
    ApplyLights(impl, data, m_lights, kLights);
    return batched;
}

void T3dEffect::SetLight(int32_t index, const TLight& light) {
    // Assign marks the effect changed only when the new light differs from the stored one.
    if (index >= 0 && index < kLights) Assign(m_lights[index], light);
}

// ---- TToonShadingEffect

TClassId TToonShadingEffect::ClassId() {
    return &kToonShadingEffectToken;
}

TEffectRef TToonShadingEffect::Create() {
    return std::make_shared<TToonShadingEffect>();
}

TToonShadingEffect::TToonShadingEffect() {
    DisableAll(m_lights);
    // TEffect's version applies here: no texture address modes, only culling and depth.
    Set3dDefaults();
}

bool TToonShadingEffect::IsA(TClassId id) const {
    // TBasicEffect is skipped, so asking for TBasicEffect's id gives false.
    return id == ClassId() || TEffect::IsA(id);
}

TEffectRef TToonShadingEffect::Clone() const {
    return TEffectRef(new TToonShadingEffect(*this));
}

bool TToonShadingEffect::Apply(TRendererImpl& impl, TRendererData& data) {
    impl.SetRampTexture(m_rampTexture);
    impl.SetTexture(data.SetTexture(m_texture));
    ApplyLights(impl, data, m_lights, kLights);
    // Without the own colour the ambient colour is left as it is; the scene's is not taken here.
    if (m_useAmbientColor) impl.SetAmbientColor(m_ambientColor);
    impl.SetMaterial(m_material);
    // Always this mode; the effect has no shade-mode field.
    impl.SetShadeMode(kShadePerPixelLighting);
    return TEffect::Apply(impl, data);
}

void TToonShadingEffect::SetLight(int32_t index, const TLight& light) {
    if (index >= 0 && index < kLights) Assign(m_lights[index], light);
}

} // namespace KS50
