#pragma once
// Textures as the renderer refers to them. For now only the shared reference
// and the process-wide null texture; the texture family comes with textures.

#include <memory>

namespace KS50 {

class TTexture {
public:
    virtual ~TTexture() = default;
};

using TTextureRef = std::shared_ptr<TTexture>;

// The one texture that draws nothing: the renderer's "no texture" value.
TTextureRef GetNullTexture();

} // namespace KS50
