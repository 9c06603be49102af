/*
 * Waits out startDelay, then advances the image's fade; once the image's Update reports done, the
 * effect stays finished and stops drawing.
 */
#include "simpleeffect2.h"

SimpleEffect2::SimpleEffect2(int32_t x, int32_t y, TileCell* owner, float delay, float fadeTime,
                             const KS50::TTextureRef& texture)
    : tag(owner), startDelay(delay) {
    image.SetTexture(texture);
    image.SetPosition(x, y, true);
    image.Fade(1.0f, 0.0f, fadeTime);
}

bool SimpleEffect2::Update(float dt) {
    if (finished) return true;
    // The frame that uses up the delay does not advance the fade; the leftover dt is dropped.
    if (startDelay > 0.0f) {
        startDelay -= dt;
        return false;
    }
    finished = image.Update(dt);
    return finished;
}

void SimpleEffect2::Draw() {
    if (!finished) image.Draw(drawFactor);
}
