#pragma once
// A texture that stands for a rectangle of a surface texture, its target: an
// atlas entry or one frame of an animation sheet. It owns no pixels: it draws
// by handing its target a record whose source rectangle lies in the target.
// The image may be stored turned by 90 degrees; the proxy then reports its
// size swapped back and draws it upright.

#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace KS50 {

class TProxyTexture : public TTexture {
public:
    // Empty unless the target is a surface texture; cached under the name and
    // its short forms, and loaded from the start.
    static TTextureRef Create(const KString& name, const TRect& rect, const TTextureRef& target,
                              bool rotated);

    TProxyTexture(const TRect& rect, const TTextureRef& target, bool rotated);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TProxyTexture"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TTexture::IsA(id); }

    // The texture that holds the pixels.
    TTextureRef GetTarget() const { return m_target; }
    void Draw(const TDrawParams& params) override;
    void CopyPixels(int32_t, int32_t, const TRect*, const TTextureRef&) override {}
    bool Lock(TColor32*&, int32_t&, int32_t = 0) override { return false; }
    void Unlock() override {}
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    KString GetName() const override { return m_name; }
    bool IsSlow() const override { return m_target->IsSlow(); }
    bool IsRenderTarget() const override { return m_target->IsRenderTarget(); }
    bool HasAlpha() const override { return m_target->HasAlpha(); }
    void Clear() override {}
    bool Save(const KString&, float) override { return false; }
    void GetCorners(const TDrawParams& params, TVec2 corners[4], TVec2* uv) const override;
    bool IsRotated() const override { return m_rotated; }
    bool IsNoRotate() const override { return m_noRotate; }
    bool GetSubRect(float rect[4], bool& rotated) const override;
    // A proxy has no surface of its own: (0, 0).
    virtual void GetSurfaceSize(int32_t& width, int32_t& height) const;

private:
    TTextureRef m_target;
    float m_subRect[4] = {}; // u, v, width, height as fractions of the target's surface
    TRect m_rect;            // in the target's pixels, as stored
    bool m_rotated;
    bool m_noRotate = false;
    KString m_name;
};

// The live cached texture under the exact name; empty when there is none.
TTextureRef FindTexture(const KString& name);

} // namespace KS50
