#include "texture.h"

namespace KS50 {

TTextureRef TTexture::Get(const KString&) {
    return TTextureRef();
}

TTextureRef TTexture::GetWithMask(const KString&, const KString&) {
    return TTextureRef();
}

TTextureRef GetNullTexture() {
    static const TTextureRef nullTexture = std::make_shared<TTexture>();
    return nullTexture;
}

} // namespace KS50
