#pragma once
// The renderer's material record, in the order of the fixed-function
// material: diffuse, ambient, specular, emissive, then the specular power.
// Kept here so that the 3D asset messages can convert it below the renderer.

#include "engine/base/color.h"

namespace KS50 {

struct TMaterial {
    TColor diffuse, ambient, specular, emissive;
    float power = 0.0f;

    bool operator==(const TMaterial& other) const = default;
};

} // namespace KS50
