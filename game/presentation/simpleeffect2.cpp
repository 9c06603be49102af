#include "game/presentation/simpleeffect2.h"

SimpleEffect2::SimpleEffect2(int32_t x, int32_t y, TileCell* ownerTag, float delay, float fade,
                             const KS50::TTextureRef& texture)
    : tag(ownerTag), startDelay(delay), fadeTime(fade) {
    image.SetTexture(texture);
    image.SetPosition(x, y, true);
}

bool SimpleEffect2::Update(float dt) {
    if (finished) return true;
    if (startDelay > 0.0f) {
        startDelay -= dt;
        return false;
    }
    faded += dt;
    finished = faded >= fadeTime;
    return finished;
}

void SimpleEffect2::Draw() {
    if (finished || startDelay > 0.0f) return;
    image.Draw(fadeTime > 0.0f ? 1.0f - faded / fadeTime : 0.0f);
}
