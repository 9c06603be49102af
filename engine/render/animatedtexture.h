#pragma once
// A texture that shows one frame of a frame animation at a time. The
// animation is described by an XML file, or by the older binary ".anm" form
// under the setting "animreadoldscript": one sheet image, the frames as
// rectangles of it, and the timelines. Loading reads the description, loads
// the sheet and makes one proxy per frame, named after the animation with the
// frame's index in square brackets. Drawing and measuring go to the current
// frame; pixel access goes to the sheet.

#include <cstdint>
#include <memory>

#include "engine/render/animatedtexturedata.h"
#include "engine/render/texture.h"

namespace KS50 {

class TAnimatedTexture : public TTexture {
public:
    // The animated texture for a description name with options, from the cache
    // or newly made; empty when no description exists or a "mask=" file is
    // missing. now loads it before returning.
    static TTextureRef Get(const KString& name, bool now);
    // Makes and caches a new one and loads it, unless its options hold "proxyload".
    static TTextureRef Create(const KString& name, bool now);

    explicit TAnimatedTexture(const KString& assetName);
    using TAsset::Load;
    ~TAnimatedTexture() override;

    static TClassId ClassId();
    const char* GetClassName() const override { return "TAnimatedTexture"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TTexture::IsA(id); }
    void Release() override;
    void Restore() override;
    // Reads the description, loads the sheet and, unless "proxyload", makes the frames.
    bool DoLoad() override;

    // Draws the current frame about its registration point, its transform
    // first and its alpha multiplied; nothing for frame -1.
    void Draw(const TDrawParams& params) override;
    // As the base operation, but also outside 2D mode and with the blend kept.
    void DrawSprite(float x, float y, float alpha, float scale, float rotation,
                    int32_t flags) override;
    void CopyPixels(int32_t x, int32_t y, const TRect* source,
                    const TTextureRef& destination) override;
    // The sheet's pixels, or the current frame texture's without a sheet.
    bool Lock(TColor32*& pixels, int32_t& pitch, int32_t mode = 0) override;
    void Unlock() override;
    // The current frame's size; 0 for a frame out of range.
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    KString GetName() const override;
    bool IsSlow() const override;
    bool IsRenderTarget() const override;
    bool HasAlpha() const override;
    void Clear() override;
    bool Save(const KString& file, float quality) override;
    bool IsRotated() const override;
    bool IsNoRotate() const override;
    bool GetSubRect(float rect[4], bool& rotated) const override;

    int32_t GetFrameCount() const;
    // -1 shows nothing; values outside -1 to the frame count are ignored.
    void SetCurrentFrame(int32_t index);
    int32_t GetCurrentFrame() const;
    // The frame's rectangle in the sheet; empty for an index out of range.
    TRect GetFrameRect(int32_t index) const;
    // Empty when the current frame is out of range or has no texture.
    TTextureRef GetCurrentFrameTexture() const;
    // The frame textures from the cache, where an atlas has put them.
    void FindFrameProxies();
    // The timeline of that name, or empty.
    TKeyFramedAnimationRef GetTimeline(const KString& name) const;
    const std::map<KString, TKeyFramedAnimationRef>& GetTimelines() const;
    // The sheet surface texture; empty before the load, or once handed away.
    TTextureRef GetSheet() const;
    // Gives up the reference to the sheet and answers it.
    TTextureRef TakeSheet();
    // Asked for with "keepsurface".
    bool KeepsSurface() const;
    // Loads at once when nothing is loaded or requested yet.
    void EnsureLoaded() const;

protected:
    TAnimatedTextureData& Data() { return *m_data; }

private:
    bool Load(const KString& imageOverride, const KString& maskOverride);
    bool LoadXml(const KString& file);
    bool LoadAnm(const KString& file);
    bool LoadSheet();
    void MakeDefaultTimeline();
    // The current frame's texture after loading first; empty out of range.
    TTextureRef CurrentFrameTexture() const;

    std::unique_ptr<TAnimatedTextureData> m_data;
    TTextureRef m_locked; // the texture Lock locked
};

// The description file for an animation name, options kept: the lower-cased
// name with ".xml" unless it ends so, or a name ending in ".anm" itself;
// empty when that file does not exist.
KString FindAnimationSource(const KString& name);
// The folder of a name, options dropped, with its trailing separator; empty
// when the name has none.
KString AssetFolder(const KString& name);
// The live cached animated texture under the exact name, or empty.
TTextureRef FindAnimatedTexture(const KString& name);

} // namespace KS50
