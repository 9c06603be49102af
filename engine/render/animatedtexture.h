#pragma once
// A texture that shows one frame of a frame animation at a time; its frames
// are proxy textures of one sheet. For now only the frame list, the current
// frame and what the texture interface asks, answered by the current frame:
// loading animations, timelines and their drawing come with animated textures.

#include <vector>

#include "engine/render/texture.h"

namespace KS50 {

class TAnimatedTexture : public TTexture {
public:
    TAnimatedTexture() { SetLoadState(kAssetLoaded); }

    static TClassId ClassId();
    const char* GetClassName() const override { return "TAnimatedTexture"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TTexture::IsA(id); }

    int32_t GetFrameCount() const { return static_cast<int32_t>(m_frames.size()); }
    // -1 shows nothing; values outside -1 to the frame count are ignored.
    void SetCurrentFrame(int32_t index);
    // Empty when the current frame is out of range.
    TTextureRef GetCurrentFrameTexture() const;

    void Draw(const TDrawParams& params) override;
    void CopyPixels(int32_t, int32_t, const TRect*, const TTextureRef&) override {}
    bool Lock(TColor32*&, int32_t&, int32_t = 0) override { return false; }
    void Unlock() override {}
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    KString GetName() const override { return KString(); }
    bool IsSlow() const override { return false; }
    bool IsRenderTarget() const override { return false; }
    bool HasAlpha() const override;
    void Clear() override {}
    bool Save(const KString&, float) override { return false; }
    bool GetSubRect(float[4], bool& rotated) const override {
        rotated = false;
        return false;
    }

protected:
    std::vector<TTextureRef> m_frames;
    int32_t m_currentFrame = 0;
};

} // namespace KS50
