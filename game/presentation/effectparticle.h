#pragma once
// Particle-system files played once at a point: any file, or the burst of a
// tile removed in a scene.

#include <cstdint>
#include <string>

#include "game/presentation/drawobject.h"
#include "game/presentation/particlesystem.h"

class EffectParticle : public DrawObject {
public:
    EffectParticle(int32_t x, int32_t y, const std::string& file);

    // Finished once the system is; it stays finished.
    bool Update(float dt) override;
    void Draw() override;

    ParticleSystem system;
};

class EffectMultiply : public EffectParticle {
public:
    EffectMultiply(int32_t atX, int32_t atY);

    float x, y;
};
