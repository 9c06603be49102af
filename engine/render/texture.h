#pragma once
// Textures as the renderer refers to them: the shared reference, the
// process-wide null texture, and the few queries drawing makes of a texture.
// The texture family itself comes with textures.

#include <cstdint>
#include <memory>

#include "engine/base/color.h"

namespace KS50 {

class TTexture {
public:
    virtual ~TTexture() = default;

    virtual int32_t GetWidth() const { return 0; }
    virtual int32_t GetHeight() const { return 0; }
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
    // True for a texture that can be drawn into.
    virtual bool IsRenderTarget() const { return false; }
};

using TTextureRef = std::shared_ptr<TTexture>;

// The one texture that draws nothing: the renderer's "no texture" value.
TTextureRef GetNullTexture();

} // namespace KS50
