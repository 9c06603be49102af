/*
 * Spawns rings of orbiting dots into an objects manager and finishes once that manager is empty.
 */
#include "effecthint.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
// The sixth dot starts where the first does.
constexpr float kStartAngles[EffectHint::kDotsPerSpawn] = {0.0f,   72.0f,  144.0f,
                                                           216.0f, 288.0f, 360.0f};
} // namespace

RollingParticle::RollingParticle(int32_t atX, int32_t atY, int32_t orbitX, int32_t orbitY,
                                 int32_t r, float startAngle)
    : x(atX), y(atY), cx(orbitX), cy(orbitY), radius(r), angle(startAngle) {
    image.Load("textures/effect/adot_alpha");
    image.SetScale(kScale);
    image.SetAdditive(true);
    alphaTween.Start(1.0f, 0.0f, kLife, true);
}

bool RollingParticle::Update(float dt) {
    elapsed += dt;
    angle += dt;
    const float r = static_cast<float>(radius);
    // x uses r(cos − sin) and y uses r(cos + sin), a circle of radius r√2 turned 45°; with r = 50
    // at angle 0 the dot sits at (cx + 50, cy + 50).
    x = cx + static_cast<int32_t>(r * std::cos(angle) - r * std::sin(angle));
    y = cy + static_cast<int32_t>(r * std::cos(angle) + r * std::sin(angle));
    alphaTween.Advance(dt);
    // A dot finishes only when the fade tween's value is exactly 0.
    finished = alphaTween.value == 0.0f;
    return finished;
}

void RollingParticle::Draw() {
    image.SetPosition(x, y, true);
    image.SetAngle(angle);
    image.alpha = alphaTween.value;
    image.Draw(1.0f);
}

EffectHint::EffectHint(int32_t centreX, int32_t centreY, TObject* hinted)
    : cx(centreX), cy(centreY), target(hinted) {
    particles.owns = true;
}

bool EffectHint::Update(float dt) {
    if (spawnCounter > 0) {
        for (float degrees : kStartAngles)
            particles.Add(new RollingParticle(cx, cy, cx, cy, radius, degrees * kDegree), 0);
        --spawnCounter;
    }
    particles.Update(dt);
    finished = particles.IsEmpty();
    return finished;
}

void EffectHint::Draw() {
    particles.Draw();
}
