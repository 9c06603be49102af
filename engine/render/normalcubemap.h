#pragma once
// The faces of the normalisation cube map: each texel holds the unit vector
// from the cube's centre through it, each component c stored as (c + 1) x 127
// in red (x), green (y) and blue (z), alpha opaque.

#include <cstdint>

#include "engine/base/color.h"

namespace KS50 {

constexpr int32_t kNormalCubeEdge = 128;

// Face 0 to 5 (+x, -x, +y, -y, +z, -z) as `edge` rows of `edge` pixels, top row first.
void BuildNormalCubeFace(int32_t face, int32_t edge, TColor32* pixels);

} // namespace KS50
