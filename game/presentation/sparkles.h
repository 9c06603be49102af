#pragma once
// The trail particles of the lightning and the swap, and stepping a list of them.

#include <cstddef>
#include <memory>
#include <vector>

#include "game/presentation/particle.h"

class MoveObj_t;

// One lightning spark at the mover, in the colour of the mover's index.
std::unique_ptr<Particle> MakeLightningSpark(const MoveObj_t& mover, size_t index);
// One swap sparkle scattered up to 40 pixels about the mover.
std::unique_ptr<Particle> MakeSwapSparkle(const MoveObj_t& mover);
// Updates every particle and drops the finished ones.
void UpdateParticles(std::vector<std::unique_ptr<Particle>>& particles, float dt);
void DrawParticles(const std::vector<std::unique_ptr<Particle>>& particles);
