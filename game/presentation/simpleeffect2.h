#pragma once
// The ghost of a tile taken off the board: its picture fading out where the
// tile was, after an optional delay.

#include <cstdint>

#include "engine/render/texture.h"
#include "game/objects/alphastaticimage.h"
#include "game/presentation/drawobject.h"

struct TileCell;

class SimpleEffect2 : public DrawObject {
public:
    // The texture centred on (x, y), fading from 1 to 0 over `fadeTime`
    // once `startDelay` has passed; `tag` is the owner's (the tile).
    SimpleEffect2(int32_t x, int32_t y, TileCell* tag, float startDelay, float fadeTime,
                  const KS50::TTextureRef& texture);

    bool Update(float dt) override;
    void Draw() override;

    AlphaStaticImage image;
    float drawFactor = 1.0f;
    TileCell* tag;
    float startDelay;
};
