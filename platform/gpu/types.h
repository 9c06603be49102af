#pragma once
// The records the device takes: colours, lights, materials, viewports and
// rectangles with a top-left origin.

#include <cstdint>

#include "platform/gpu/states.h"

namespace platform::gpu {

struct ColorValue {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Row-major, for row vectors: the translation sits in the last row.
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct Light {
    LightType type = LightType::Directional;
    ColorValue diffuse, specular, ambient;
    Vector3 position;
    Vector3 direction; // where the light travels
    float range = 0.0f;
    float attenuation0 = 0.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
    float theta = 0.0f, phi = 0.0f; // inner and outer cone angles, radians
    float falloff = 1.0f;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0.0f;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

struct ScissorRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScissorRect&) const = default;
};

// A texture of the device; 0 is none.
using TextureHandle = uint32_t;

} // namespace platform::gpu
