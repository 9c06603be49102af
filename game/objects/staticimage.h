#pragma once
// The game's picture on the virtual screen: a texture with a position,
// rotation, scale, alpha, an optional source rectangle and a cached draw
// record. Placement setters mark the transform for rebuilding at the next
// draw; draw-record settings (pivot, source rectangle, blend) take effect
// without a rebuild.

#include <cstdint>
#include <string>

#include "engine/render/drawparams.h"
#include "engine/render/texture.h"

class StaticImage {
public:
    StaticImage();

    // Unloads, then takes name.jpg coloured with name.png as its alpha, or
    // else the bare name. The texture stays empty when neither exists; an
    // empty name loads nothing.
    void Load(const std::string& name);
    // Drops a texture that was loaded by name; the name is kept.
    void Unload();
    void Reload() { Load(name); }
    void SetTexture(const KS50::TTextureRef& newTexture) { texture = newTexture; }
    KS50::TTextureRef GetTexture() const { return texture; }
    // Takes the other's texture and, unless `textureOnly`, its alpha, angle,
    // position, scale, pivot flag and draw record. Offsets, the centred and
    // visible flags and the name are never copied.
    void CopyFrom(const StaticImage& other, bool textureOnly);

    void SetPositionF(float newX, float newY, bool isCentred);
    void SetPosition(int32_t newX, int32_t newY, bool isCentred);
    void SetOffset(int32_t dx, int32_t dy);
    void SetAngle(float newAngle);
    void SetScaleXY(float sx, float sy);
    void SetScale(float s) { SetScaleXY(s, s); }
    // Scales the picture to cover width by height; nothing while it has no size.
    void StretchTo(float width, float height);

    // The point of the picture, in its pixels, that the transform places.
    void SetPivot(int32_t px, int32_t py);
    void SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetSourceRectXYWH(int32_t left, int32_t top, int32_t width, int32_t height);
    // Additive blending, or the renderer's current mode when off.
    void SetAdditive(bool on);

    // Nothing without a texture, at texture width 0, when invisible or at alpha 0.
    void Draw(float alphaFactor);
    void UpdateTransform();

    // The source rectangle's size when above 0, else the texture's, else 0;
    // unscaled.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // The middle of the source rectangle when centred with one, else x (y).
    int32_t GetCenterX() const;
    int32_t GetCenterY() const;
    // True when the texture pixel exists and its alpha is at least the threshold.
    bool HitTestAlpha(int32_t px, int32_t py, int32_t threshold) const;

    bool centred = false;
    std::string name;
    float alpha = 1.0f;
    float angle = 0.0f;
    float x = 0.0f, y = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    int32_t offsetX = 0, offsetY = 0;
    KS50::TTextureRef texture;
    KS50::TDrawParams draw;
    bool visible = true;
    bool dirty = true;
    bool pivotSet = false;
};

// The engine's texture of that name, through the makers below.
KS50::TTextureRef TextureByName(const std::string& name);
// The texture of a font page: a name holding "_" is both colour and mask.
KS50::TTextureRef TextureByAssetName(const std::string& name);

// The engine's texture makers as the images call them; tests put recorders in.
struct TImageTextureMakers {
    KS50::TTextureRef (*get)(const KS50::KString& name) = &KS50::TTexture::Get;
    KS50::TTextureRef (*getWithMask)(const KS50::KString& colour,
                                     const KS50::KString& mask) = &KS50::TTexture::GetWithMask;
};
void SetImageTextureMakers(const TImageTextureMakers& makers);
