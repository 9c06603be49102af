/*
 * Draws a ring whose scale tween restarts it with a fresh colour and timing each time it ends;
 * Update counts these cycles until the limit is reached.
 */
#include "effectchange3one.h"

#include "engine/app/platform.h"

namespace {

const char* const kRings[] = {"textures/rings/ringyellow", "textures/rings/ringblue",
                              "textures/rings/ringgreen", "textures/rings/ringpurple"};

} // namespace

EffectChange3One::EffectChange3One(int32_t atX, int32_t atY, int32_t dx, int32_t dy,
                                   float newTargetScale, float newRingTime)
    : x(static_cast<float>(atX) + static_cast<float>(dx)),
      y(static_cast<float>(atY) + static_cast<float>(dy)), targetScale(newTargetScale),
      ringTime(newRingTime) {
    Start();
}

void EffectChange3One::Start() {
    elapsed = 0.0f;
    image.Unload();
    image.Load(kRings[KS50::RandRange(0, 3)]);
    const float r1 = KS50::RandFloat();
    const float r2 = KS50::RandFloat();
    // Example: a ring time of 0.5 grows from 0.35–0.40 over 0.5–0.6 s, so the fade can end up to
    // 0.1 s before the ring stops growing.
    scale.Start(0.35f + 0.05f * r2, targetScale, ringTime + 0.1f * r1, true);
    alpha.Start(1.0f, 0.0f, ringTime, true);
}

bool EffectChange3One::Update(float dt) {
    if (finished) return true;
    elapsed += dt;
    scale.Advance(dt);
    alpha.Advance(dt);
    if (scale.finished) {
        ++cycleCount;
        Start();
    }
    // For the endless limit the count is pinned to -2, so it can never equal -1 and the effect
    // never finishes.
    if (cycleLimit == kEndless) cycleCount = -2;
    finished = cycleCount == cycleLimit;
    return finished;
}

void EffectChange3One::Draw() {
    if (finished) return;
    image.SetAdditive(additive);
    image.SetScale(scale.value);
    image.SetPositionF(x, y, true);
    image.alpha = alpha.value;
    image.Draw(1.0f);
}
