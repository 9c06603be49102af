#pragma once
// A texture that stands for a rectangle of a surface texture, its target: an
// atlas entry or one frame of an animation sheet. It owns no pixels. For now
// only what drawing needs: its size, its part of the target and the target;
// caching and drawing as a sprite come with textures.

#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace KS50 {

class TProxyTexture : public TTexture {
public:
    // Empty unless the target is a surface texture.
    static TTextureRef Create(const KString& name, const TRect& rect, const TTextureRef& target,
                              bool rotated);

    TProxyTexture(const KString& name, const TRect& rect, const TTextureRef& target, bool rotated);
    // The texture that holds the pixels.
    TTextureRef GetTarget() const { return m_target; }
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    KString GetName() const override { return m_name; }
    bool IsSlow() const override { return m_target->IsSlow(); }
    bool IsRenderTarget() const override { return m_target->IsRenderTarget(); }
    bool GetSubRect(float rect[4], bool& rotated) const override;

private:
    TTextureRef m_target;
    float m_subRect[4]; // u, v, width, height as fractions of the target's surface
    TRect m_rect;       // in the target's pixels, as stored
    bool m_rotated;
    KString m_name;
};

} // namespace KS50
