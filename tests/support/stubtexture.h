#pragma once
// A texture with nothing in it, for tests that care about one or two of its
// answers: they derive from it and override those.

#include <memory>

#include "engine/render/surfacetexture.h"
#include "engine/render/texture.h"

namespace testsupport {

class StubTexture : public KS50::TTexture {
public:
    StubTexture() { SetLoadState(KS50::kAssetLoaded); }
    void Draw(const KS50::TDrawParams&) override {}
    void CopyPixels(int32_t, int32_t, const KS50::TRect*, const KS50::TTextureRef&) override {}
    bool Lock(KS50::TColor32*&, int32_t&, int32_t = 0) override { return false; }
    void Unlock() override {}
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    KS50::KString GetName() const override { return KS50::KString(); }
    bool IsSlow() const override { return false; }
    bool IsRenderTarget() const override { return false; }
    bool HasAlpha() const override { return false; }
    void Clear() override {}
    bool Save(const KS50::KString&, float) override { return false; }
    bool GetSubRect(float[4], bool& rotated) const override {
        rotated = false;
        return false;
    }
};

// A blank surface texture with alpha, of a TSurfaceTexture kind, not cached.
inline std::shared_ptr<KS50::TSurfaceTexture> BlankSurface(int32_t width, int32_t height,
                                                           int32_t kind = 0) {
    return std::static_pointer_cast<KS50::TSurfaceTexture>(
        KS50::TSurfaceTexture::Create(width, height, true, kind, true, true));
}

} // namespace testsupport
