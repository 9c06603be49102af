#pragma once
// The texture that owns pixels: texture data holding a device texture, made
// from an image file by name, from a colour image and a mask image, or blank
// of a given size and kind. Size and pixel queries made before the loader has
// loaded it load it at once on the calling thread.

#include <cstdint>
#include <memory>

#include "engine/render/dxtexturedata.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"

namespace KS50 {

class TSurfaceTexture : public TTexture {
public:
    // Kinds of a blank texture.
    static constexpr int32_t kPlain = 0;
    static constexpr int32_t kRenderTarget = 1;
    static constexpr int32_t kDynamic = 2;
    static constexpr int32_t kSlow = 3;
    static constexpr int32_t kKeepPixels = 4;
    static constexpr int32_t kKeepPixelsDynamic = 5;

    // The texture for a name with options, cached under the name and queued
    // for loading (now loads it first); empty when no image file exists, or
    // when now is set and the load fails. "noqueue" neither caches nor queues.
    static TTextureRef CreateFromFile(const KString& name, bool now);
    // Cached under colour + "?mask=" + mask; not queued: it loads on first use
    // unless now is set.
    static TTextureRef CreateWithMask(const KString& color, const KString& mask, bool now);
    // A blank texture, cached under TextureCacheKey unless noCache; empty when
    // the device texture cannot be made.
    static TTextureRef Create(int32_t width, int32_t height, bool alpha, int32_t kind, bool noCache,
                              bool clear);

    TSurfaceTexture();
    ~TSurfaceTexture() override;

    static TClassId ClassId();
    const char* GetClassName() const override { return "TSurfaceTexture"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TTexture::IsA(id); }
    void Release() override;
    // Restores the device texture; a texture from a file without kept pixels
    // is queued to load again.
    void Restore() override;
    bool DoLoad() override;

    void Draw(const TDrawParams& params) override;
    // Clamped to both textures; does nothing on the main thread inside a frame.
    void CopyPixels(int32_t x, int32_t y, const TRect* source,
                    const TTextureRef& destination) override;
    // Holds the renderer's frame mutex until Unlock; a render target locks read-only only.
    bool Lock(TColor32*& pixels, int32_t& pitch, int32_t mode = 0) override;
    void Unlock() override;
    bool IsLocked() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    KString GetName() const override;
    bool IsSlow() const override;
    bool IsRenderTarget() const override;
    bool HasAlpha() const override;
    void Clear() override;
    bool Save(const KString& file, float quality) override;
    bool IsNoRotate() const override;
    bool GetSubRect(float rect[4], bool& rotated) const override;
    // The size of the device surface; (0, 0) without texture data.
    virtual void GetSurfaceSize(int32_t& width, int32_t& height) const;
    // Runs after every successful load or creation.
    virtual void OnLoaded() {}

    TDxTextureData* GetData() { return m_data.get(); }

private:
    // Loads at once when the texture has not been loaded and no load failed.
    void LoadFirst() const;
    // The partial flag and the image's part of the surface, after a load or creation.
    void UpdatePartial();
    bool IsCulled(const T2dVertex vertices[4]) const;

    std::unique_ptr<TDxTextureData> m_data;
};

// The image file for a texture name, options kept; empty when none exists
// or the name's own extension is not an image's.
KString ResolveTextureFileName(const KString& name);
// A blank texture's cache key: its address in hexadecimal and ":tex:r".
KString TextureCacheKey(const TTexture* texture);
// The surface texture holding a texture's pixels, following proxies; empty
// for any other texture.
TTextureRef ToSurfaceTexture(const TTextureRef& texture);
// Gives decoded pixels back to the codec of the file they came from.
void FreeDecodedPixels(TColor32* pixels, const KString& fileName);

} // namespace KS50
