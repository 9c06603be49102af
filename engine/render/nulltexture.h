/*
 * A texture with zero width and height. Its draw, copy and clear calls do nothing, and its lock,
 * save and sub-rectangle queries all report failure.
 */
#pragma once
// The texture that draws nothing and has no size; one per process, the
// renderer's "no texture" value (GetNullTexture).

#include "engine/render/texture.h"

namespace KS50 {

class TNullTexture : public TTexture {
public:
    static TClassId ClassId();
    const char* GetClassName() const override { return "TNullTexture"; }
    // Falls through to TTexture's check, so the null texture also passes as a plain texture.
    bool IsA(TClassId id) const override { return id == ClassId() || TTexture::IsA(id); }

    void Draw(const TDrawParams&) override {}
    void CopyPixels(int32_t, int32_t, const TRect*, const TTextureRef&) override {}
    // Returns false and leaves the outputs as passed, so callers must not use the pointer.
    bool Lock(TColor32*&, int32_t&, int32_t = 0) override { return false; }
    void Unlock() override {}
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    KString GetName() const override { return KString(); }
    bool IsSlow() const override { return false; }
    bool IsRenderTarget() const override { return false; }
    bool HasAlpha() const override { return false; }
    void Clear() override {}
    bool Save(const KString&, float) override { return false; }
    bool IsNoRotate() const override { return true; }
    // rotated is still written, so callers read a defined value even though no rectangle is given.
    bool GetSubRect(float[4], bool& rotated) const override {
        rotated = false;
        return false;
    }
};

} // namespace KS50
