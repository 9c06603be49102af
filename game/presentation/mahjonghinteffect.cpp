/*
 * Shows a hint image centred on a point, turning it backwards each update until kLife seconds have
 * passed.
 */
#include "mahjonghinteffect.h"

MahjongHintEffect::MahjongHintEffect(float x, float y) {
    image.Load("textures/effect/hint");
    image.SetPositionF(x, y, true);
}

bool MahjongHintEffect::Update(float dt) {
    // One radian a second, backwards.
    image.SetAngle(image.angle - dt);
    elapsed += dt;
    // Finished is reported only once elapsed exceeds kLife, not when it equals it.
    finished = elapsed > kLife;
    return finished;
}

void MahjongHintEffect::Draw() {
    image.Draw(1.0f);
}
