#pragma once
// The ghost of a tile: its picture, centred on a point, fading from opaque to
// nothing after a start delay.

#include <cstdint>

#include "engine/render/texture.h"
#include "game/presentation/drawobject.h"
#include "game/staticimage.h"

struct TileCell;

class SimpleEffect2 : public DrawObject {
public:
    // `tag` is the owner's mark (the removed tile); it is only kept.
    SimpleEffect2(int32_t x, int32_t y, TileCell* tag, float startDelay, float fadeTime,
                  const KS50::TTextureRef& texture);

    // Finished once the delay and then the fade time have passed.
    bool Update(float dt) override;
    void Draw() override;

    StaticImage image;
    TileCell* tag;
    float startDelay, fadeTime;
    float faded = 0.0f;
};
