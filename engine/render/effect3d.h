#pragma once
// The effects that light and outline 3D meshes. For now each has its class
// identity, its defaults (culling counter-clockwise faces, depth test and
// write on, wrapping textures) and marks its own part when saved, so that it
// loads back as its class; materials, lights, shading, ramps and outlines
// come with the 3D assets.

#include "engine/base/material.h"
#include "engine/render/effect.h"

namespace KS50 {

// A textured effect with a material, lights, an ambient colour and a shade mode.
class T3dEffect : public TBasicEffect {
public:
    static TClassId ClassId();
    static TEffectRef Create();

    T3dEffect();
    const char* GetClassName() const override { return "T3dEffect"; }
    bool IsA(TClassId id) const override;
    TEffectRef Clone() const override;
    void Save(KsProtoBuf::Effect& message) const override;

    // 1 flat, 2 Gouraud; stored without marking the effect changed.
    void SetShadeMode(int32_t mode) { m_shadeMode = mode; }
    int32_t GetShadeMode() const { return m_shadeMode; }
    void SetMaterial(const TMaterial& material) { Assign(m_material, material); }
    const TMaterial& GetMaterial() const { return m_material; }

protected:
    T3dEffect(const T3dEffect&) = default;

private:
    TMaterial m_material;
    int32_t m_shadeMode = kShadeGouraud;
};

// Cartoon shading through a ramp texture.
class TToonShadingEffect : public TEffect {
public:
    static TClassId ClassId();
    static TEffectRef Create();

    TToonShadingEffect();
    const char* GetClassName() const override { return "TToonShadingEffect"; }
    bool IsA(TClassId id) const override;
    TEffectRef Clone() const override;
    void Save(KsProtoBuf::Effect& message) const override;

protected:
    TToonShadingEffect(const TToonShadingEffect&) = default;
};

// A pass that draws only the outline of a mesh.
class TInkingEffect : public T3dEffect {
public:
    static TClassId ClassId();
    static TEffectRef Create();

    TInkingEffect() = default;
    const char* GetClassName() const override { return "TInkingEffect"; }
    bool IsA(TClassId id) const override;
    TEffectRef Clone() const override;
    void Save(KsProtoBuf::Effect& message) const override;

protected:
    TInkingEffect(const TInkingEffect&) = default;
};

} // namespace KS50
