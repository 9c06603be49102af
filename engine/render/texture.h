#pragma once
// The abstract texture of the engine: an asset that draws as a sprite, has a
// size, can be locked for its pixels, copied, cleared and saved. Surface,
// proxy, animated and null textures implement it; everything else holds
// textures through a TTextureRef and this interface.

#include <cstdint>
#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/color.h"
#include "engine/base/kstring.h"
#include "engine/base/vector.h"
#include "engine/render/rect.h"

namespace KS50 {

struct TDrawParams;
class TTexture;
using TTextureRef = std::shared_ptr<TTexture>;

class TTexture : public TAsset {
public:
    // The texture for a file name with options after "?": the live cached
    // texture, else a new surface texture queued for loading; empty when no
    // image file exists for the name.
    static TTextureRef Get(const KString& name);
    // One texture with the colour of the first image and, as its alpha, the
    // second; it loads on its first use.
    static TTextureRef GetWithMask(const KString& color, const KString& mask);
    // A blank texture; kind as TSurfaceTexture's (0 plain, 1 render target).
    static TTextureRef Create(int32_t width, int32_t height, bool alpha, int32_t kind);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TTexture"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }

    // Draws one sprite.
    virtual void Draw(const TDrawParams& params) = 0;
    // Draws at (x, y) about the centre, rotated by radians; only between
    // TRenderer::Begin2d and End2d. "fixdrawsprite" forces the normal blend.
    virtual void DrawSprite(float x, float y, float alpha, float scale, float rotation,
                            int32_t flags);
    // Copies a rectangle (the whole image when null) into the destination at (x, y).
    virtual void CopyPixels(int32_t x, int32_t y, const TRect* source,
                            const TTextureRef& destination) = 0;
    // The pixels with `pitch` in pixels; mode 0 read-write, 1 read-only, 2
    // write. False when there are none or the texture is locked already.
    virtual bool Lock(TColor32*& pixels, int32_t& pitch, int32_t mode = 0) = 0;
    virtual void Unlock() = 0;
    // Lock for reading only; Unlock ends it.
    bool LockRead(TColor32*& pixels, int32_t& pitch) { return Lock(pixels, pitch, 1); }
    virtual bool IsLocked() const { return false; }
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual KString GetName() const = 0;
    // A slow texture lives in system memory only and never draws.
    virtual bool IsSlow() const = 0;
    virtual bool IsRenderTarget() const = 0;
    virtual bool HasAlpha() const = 0;
    // Sets every pixel to 0.
    virtual void Clear() = 0;
    // Writes a ".jpg" or ".png" file; quality 0 to 1.
    virtual bool Save(const KString& file, float quality) = 0;
    // The four corners a draw record puts the texture at (top-left,
    // top-right, bottom-right, bottom-left of the image) and, when uv is not
    // null, its top-left and bottom-right texture coordinates.
    virtual void GetCorners(const TDrawParams& params, TVec2 corners[4], TVec2* uv) const;
    // True when the image is stored turned by 90 degrees inside another texture.
    virtual bool IsRotated() const { return false; }
    // True when asked for with "norotate": an atlas must not turn it.
    virtual bool IsNoRotate() const { return false; }
    // The part of its surface the image takes as u, v, width and height;
    // false when the texture is not part of a larger surface.
    virtual bool GetSubRect(float rect[4], bool& rotated) const = 0;
};

// Mirrors about the image's own centre from now on, rather than about the
// pivot; there is no way back.
void SetNoFlipCenter();
bool IsNoFlipCenter();
// The largest side a file image may have without becoming a slow texture.
int32_t GetMaxTextureSize();

// The one texture that draws nothing: the renderer's "no texture" value.
TTextureRef GetNullTexture();

} // namespace KS50
