#pragma once
// Reading back what widgets hand to their pictures' textures.

#include <memory>

#include "engine/render/drawparams.h"
#include "game/objects/staticimage.h"
#include "tests/support/recordingtexture.h"

namespace uitest {

// Where a draw put the picture's top-left corner.
struct Placed {
    float x, y;
    bool operator==(const Placed&) const = default;
};

inline Placed Where(const KS50::TDrawParams& params) {
    return {params.transform[2].x, params.transform[2].y};
}

// Gives the image a recording texture of the size.
inline std::shared_ptr<testsupport::RecordingTexture> Give(StaticImage& image, int width,
                                                           int height) {
    auto picture = std::make_shared<testsupport::RecordingTexture>(width, height);
    image.SetTexture(picture);
    return picture;
}

} // namespace uitest
