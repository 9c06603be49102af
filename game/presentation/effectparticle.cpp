/*
 * Each effect wraps one particle system loaded from a file and restarted at its point, and draws
 * it until the system reports that it is done.
 */
#include "effectparticle.h"

EffectParticle::EffectParticle(int32_t x, int32_t y, const std::string& file) {
    system.Load(file);
    system.Restart(static_cast<float>(x), static_cast<float>(y));
}

bool EffectParticle::Update(float dt) {
    if (!finished) finished = system.Update(dt);
    return finished;
}

void EffectParticle::Draw() {
    if (!finished) system.Draw();
}

EffectMultiply::EffectMultiply(int32_t atX, int32_t atY)
    : EffectParticle(atX, atY, "particles/doneitemstrawberry.ini"), x(static_cast<float>(atX)),
      y(static_cast<float>(atY)) {}
