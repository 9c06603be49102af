#pragma once
// The effects that light and outline 3D meshes: a lit textured effect, toon
// shading through a ramp texture, and an inking pass that draws only the
// mesh's silhouette. Each starts with the 3D defaults (culling
// counter-clockwise faces, depth test and write on) and its lights disabled.

#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/material.h"
#include "engine/render/devicestate.h"
#include "engine/render/effect.h"

namespace KS50 {

// A textured effect with a material, four lights of its own, an ambient
// colour and a shade mode.
class T3dEffect : public TBasicEffect {
public:
    static constexpr int32_t kLights = 4;

    static TClassId ClassId();
    static TEffectRef Create();

    T3dEffect();
    const char* GetClassName() const override { return "T3dEffect"; }
    bool IsA(TClassId id) const override;
    TEffectRef Clone() const override;
    // Material, shade mode, own or scene ambient, then the enabled own lights
    // and after them enabled scene lights, four slots in all.
    bool Apply(TRendererImpl& impl, TRendererData& data) override;
    void Save(KsProtoBuf::Effect& message) const override;
    void Load(const KString& path, const KsProtoBuf::Effect& message) override;

    // 1 flat, 2 Gouraud; stored as it is and not marked as a change.
    void SetShadeMode(int32_t mode) { m_shadeMode = mode; }
    void SetMaterial(const TMaterial& material) { Assign(m_material, material); }
    void SetAmbientColor(const TColor& color) { Assign(m_ambientColor, color); }
    // True: the effect's own ambient colour; false: the scene's.
    void SetUseAmbientColor(bool on) { Assign(m_useAmbientColor, on); }
    // Indices outside 0..3 are ignored.
    void SetLight(int32_t index, const TLight& light);

    int32_t GetShadeMode() const { return m_shadeMode; }
    const TMaterial& GetMaterial() const { return m_material; }
    const TColor& GetAmbientColor() const { return m_ambientColor; }
    bool GetUseAmbientColor() const { return m_useAmbientColor; }
    const TLight& GetLight(int32_t index) const { return m_lights[index]; }

protected:
    T3dEffect(const T3dEffect&) = default;

private:
    TMaterial m_material;
    TLight m_lights[kLights];
    TColor m_ambientColor;
    bool m_useAmbientColor = false;
    int32_t m_shadeMode = kShadeGouraud;
};

// Cartoon shading: the renderer's per-pixel path picks the shade from the
// ramp texture by the light's intensity, over the surface texture.
class TToonShadingEffect : public TEffect {
public:
    static constexpr int32_t kLights = 3;

    static TClassId ClassId();
    static TEffectRef Create();

    TToonShadingEffect();
    const char* GetClassName() const override { return "TToonShadingEffect"; }
    bool IsA(TClassId id) const override;
    TEffectRef Clone() const override;
    // Ramp and surface textures, lights (three slots), own ambient if set,
    // material, then shade mode 3, which selects the toon-shading path.
    bool Apply(TRendererImpl& impl, TRendererData& data) override;
    TTextureRef GetTexture() const override { return m_texture; }
    void Save(KsProtoBuf::Effect& message) const override;
    void Load(const KString& path, const KsProtoBuf::Effect& message) override;

    void SetTexture(const TTextureRef& texture) { m_texture = texture; }
    void SetRampTexture(const TTextureRef& texture) { m_rampTexture = texture; }
    void SetMaterial(const TMaterial& material) { Assign(m_material, material); }
    void SetAmbientColor(const TColor& color) { Assign(m_ambientColor, color); }
    void SetUseAmbientColor(bool on) { Assign(m_useAmbientColor, on); }
    // Indices outside 0..2 are ignored.
    void SetLight(int32_t index, const TLight& light);

    const TTextureRef& GetRampTexture() const { return m_rampTexture; }
    const TMaterial& GetMaterial() const { return m_material; }
    const TColor& GetAmbientColor() const { return m_ambientColor; }
    bool GetUseAmbientColor() const { return m_useAmbientColor; }
    const TLight& GetLight(int32_t index) const { return m_lights[index]; }

protected:
    TToonShadingEffect(const TToonShadingEffect&) = default;

private:
    TTextureRef m_texture;
    TTextureRef m_rampTexture;
    TLight m_lights[kLights];
    TMaterial m_material;
    bool m_useAmbientColor = false;
    TColor m_ambientColor;
};

// A pass that draws only the outline of a mesh, in the ink colour and width.
class TInkingEffect : public T3dEffect {
public:
    static TClassId ClassId();
    static TEffectRef Create();

    TInkingEffect() = default;
    const char* GetClassName() const override { return "TInkingEffect"; }
    bool IsA(TClassId id) const override;
    TEffectRef Clone() const override;
    // Takes the ink as its material and ambient colour, applies the 3D state
    // flat and unculled, and answers false: the outline is drawn in PostDraw.
    bool Apply(TRendererImpl& impl, TRendererData& data) override;
    // Adds the silhouette of a mesh of normal vertices to the draw cache as
    // pixel-space triangles; other vertex kinds have no normals to outline.
    void PostDraw(TRendererData& data, int32_t type, const TVertexArray& array,
                  const uint16_t* indices, int32_t count) override;
    void Save(KsProtoBuf::Effect& message) const override;
    void Load(const KString& path, const KsProtoBuf::Effect& message) override;

    void SetInkColor(const TColor& color) { m_inkColor = color; }
    void SetInkWidth(float width) { m_inkWidth = width; }
    const TColor& GetInkColor() const { return m_inkColor; }
    float GetInkWidth() const { return m_inkWidth; }

protected:
    TInkingEffect(const TInkingEffect&) = default;

private:
    TColor m_inkColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_inkWidth = 3.0f;
};

} // namespace KS50
