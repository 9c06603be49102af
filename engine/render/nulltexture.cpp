#include "nulltexture.h"

namespace KS50 {

TClassId TNullTexture::ClassId() {
    static const char token = 0;
    return &token;
}

// Made on first use and kept until exit.
TTextureRef GetNullTexture() {
    static const TTextureRef nullTexture = [] {
        auto texture = std::make_shared<TNullTexture>();
        texture->SetLoadState(kAssetLoaded);
        return texture;
    }();
    return nullTexture;
}

} // namespace KS50
