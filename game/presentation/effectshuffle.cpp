/*
 * Pulses the swirl's scale from small to large and back, spins the picture backwards, and finishes
 * when the pulse does.
 */
#include "effectshuffle.h"

namespace {
constexpr float kSmall = 0.1f, kLarge = 1.5f;
constexpr float kSpin = 5.0f; // radians per second, backwards
} // namespace

EffectShuffle::EffectShuffle(float x, float y) {
    image.Load("textures/effect/shuffle");
    image.SetPositionF(x, y, true);
    scale.Start(kSmall, kLarge, kSmall, halfTime);
    scale.half = true;
    image.SetScale(scale.tween.value);
}

bool EffectShuffle::Update(float dt) {
    if (elapsed < halfTime) elapsed += dt;
    // elapsed stops growing at the half time, so the flag stays set until the owner moves elapsed
    // to twice the half time.
    if (halfTime <= elapsed && elapsed < 2.0f * halfTime) midpoint = true;
    scale.Update(dt);
    image.SetAngle(image.angle - kSpin * dt);
    image.SetScale(scale.tween.value);
    finished = scale.finished;
    return finished;
}

void EffectShuffle::Draw() {
    image.Draw(1.0f);
}
