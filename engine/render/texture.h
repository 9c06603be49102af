#pragma once
// Textures as the renderer refers to them: the shared reference, the
// process-wide null texture, and the queries drawing makes of a texture.
// For now textures are not assets and load no files: they are always loaded,
// never slow, nameless, and `Get` finds nothing; the texture family and its
// loading come with textures.

#include <cstdint>
#include <memory>

#include "engine/base/color.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TTexture;
struct TDrawParams;
using TTextureRef = std::shared_ptr<TTexture>;

class TTexture {
public:
    // The texture for a file name; empty when there is none.
    static TTextureRef Get(const KString& name);
    // One texture with the colour of the first image and the alpha of the
    // second; empty when they are not found.
    static TTextureRef GetWithMask(const KString& colour, const KString& mask);

    virtual ~TTexture() = default;

    virtual int32_t GetWidth() const { return 0; }
    virtual int32_t GetHeight() const { return 0; }
    virtual KString GetName() const { return KString(); }
    // A slow texture is never bound for drawing.
    virtual bool IsSlow() const { return false; }
    // True for a texture that can be drawn into.
    virtual bool IsRenderTarget() const { return false; }
    // 0 not loaded, 1 loaded, 2 failed; LoadNow loads on the calling thread.
    virtual int32_t GetLoadState() const { return 1; }
    virtual void LoadNow() {}
    // The part of its surface the texture takes as u offset, v offset, u scale
    // and v scale; false when it takes the whole surface.
    virtual bool GetSubRect(float rect[4], bool& rotated) const {
        (void)rect;
        rotated = false;
        return false;
    }
    // The pixels for reading and writing, `pitch` in pixels; false when there are none.
    virtual bool Lock(TColor32*& pixels, int32_t& pitch) {
        pixels = nullptr;
        pitch = 0;
        return false;
    }
    virtual void Unlock() {}
    // Lock for reading only; Unlock ends it.
    bool LockRead(TColor32*& pixels, int32_t& pitch) { return Lock(pixels, pitch); }
    // Draws the texture as one sprite placed by the record.
    virtual void Draw(const TDrawParams& params) { (void)params; }
};

// The one texture that draws nothing: the renderer's "no texture" value.
TTextureRef GetNullTexture();

} // namespace KS50
