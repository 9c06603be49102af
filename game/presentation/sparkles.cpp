/*
 * Builds the two kinds of trail particle and steps a list of them. Each maker gives its particle a
 * random drift from RandomDrift, a random vertical acceleration `ay`, additive blending and the
 * shared fade kFade. It then places the particle at the mover's position truncated to whole
 * pixels; the swap sparkle is also scattered around that point. UpdateParticles advances every
 * particle first and only then removes the finished ones.
 */
#include "sparkles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/crtrandom.h"
#include "game/presentation/moveobj.h"

namespace {

constexpr float kFade = 0.03f;

// A drift of 0.25 pixels a step in a random whole-degree direction.
void RandomDrift(float& vx, float& vy) {
    // The whole-degree angle becomes radians; for example, 90 degrees gives `vx` of about 0 and
    // `vy` of -0.25.
    const float a = static_cast<float>(RandomInt(0, 360)) * std::numbers::pi_v<float> / 180.0f;
    vx = 0.25f * std::cos(a);
    vy = -0.25f * std::sin(a);
}

// Red, green, blue, magenta, cyan; later movers take them round again.
KS50::TColor32 LightningColour(size_t index) {
    static const KS50::TColor32 kColours[] = {
        {255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
        {255, 0, 255, 255}, {0, 255, 255, 255},
    };
    // The index wraps around the five colours, so index 5 is red again and index 7 is blue.
    return kColours[index % std::size(kColours)];
}

} // namespace

std::unique_ptr<Particle> MakeLightningSpark(const MoveObj_t& mover, size_t index) {
    float vx = 0.0f, vy = 0.0f;
    RandomDrift(vx, vy);
    // `ay` runs from 0 up to 0.02 (100 / 5000).
    const float ay = static_cast<float>(RandomInt(0, 100)) / 5000.0f;
    auto spark =
        std::make_unique<Particle>(vx, vy, ay, "textures/effect/particle_lightning", 0, 0, 20, 20);
    spark->frameCount = 19;
    // An even Rand() gives white; an odd one gives the mover's colour.
    spark->colour =
        KS50::Rand() % 2 == 0 ? KS50::TColor32(255, 255, 255, 255) : LightningColour(index);
    // Every colour offered here has alpha 255, so `alpha` starts at 1.
    spark->alpha = static_cast<float>(spark->colour.GetAlpha()) / 255.0f;
    // Casting through int32_t drops the fraction toward zero; for example, 12.7 becomes 12.
    spark->x = static_cast<float>(static_cast<int32_t>(mover.x));
    spark->y = static_cast<float>(static_cast<int32_t>(mover.y));
    spark->centred = true;
    spark->fade = kFade;
    spark->additive = true;
    return spark;
}

std::unique_ptr<Particle> MakeSwapSparkle(const MoveObj_t& mover) {
    float vx = 0.0f, vy = 0.0f;
    RandomDrift(vx, vy);
    // This pull is larger than the spark's: 0 up to 0.05 (100 / 2000).
    const float ay = static_cast<float>(RandomInt(0, 100)) / 2000.0f;
    auto sparkle = std::make_unique<Particle>(vx, vy, ay, "textures/effect/sparkle", 0, 0, 10, 10);
    sparkle->frameCount = 14;
    sparkle->framePeriod = 1;
    // For example, a mover at x 100.6 with `dx` -40 puts the sparkle at 60.
    const int32_t dy = RandomInt(-40, 40);
    const int32_t dx = RandomInt(-40, 40);
    sparkle->y = static_cast<float>(static_cast<int32_t>(mover.y) + dy);
    sparkle->x = static_cast<float>(static_cast<int32_t>(mover.x) + dx);
    sparkle->centred = false;
    sparkle->fade = kFade;
    sparkle->additive = true;
    return sparkle;
}

void UpdateParticles(std::vector<std::unique_ptr<Particle>>& particles, float dt) {
    for (const auto& particle : particles)
        particle->Update(dt);
    // Removal waits until every particle has updated, and erasing a unique_ptr destroys its
    // particle.
    std::erase_if(particles,
                  [](const std::unique_ptr<Particle>& particle) { return particle->IsFinished(); });
}

void DrawParticles(const std::vector<std::unique_ptr<Particle>>& particles) {
    for (const auto& particle : particles)
        particle->Draw();
}
