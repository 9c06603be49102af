#pragma once
// The device state the renderer wants (or last sent): blend, filter, address,
// culling, depth, textures, alpha test, lights, ambient colour and material.

#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/material.h"
#include "engine/base/vector.h"
#include "engine/render/texture.h"

namespace KS50 {

struct TLight {
    int32_t type = 0; // 0 directional, 1 point, 2 spot
    TColor diffuse{1.0f, 1.0f, 1.0f, 0.0f};
    TColor specular;
    TColor ambient;
    TVec3 position;
    TVec3 direction{0.0f, 0.0f, 1.0f};
    float range; // the square root of the largest float
    float attenuation0 = 0.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
    float theta = 0.0f, phi = 0.0f;
    bool enabled = true;

    TLight();
    // Attenuations compare bit for bit, every other field as floats.
    bool operator==(const TLight& other) const;
    bool operator!=(const TLight& other) const { return !(*this == other); }
};

// Shade modes; 0 draws as wireframe too.
enum TShadeMode : int32_t {
    kShadeFlat = 1,
    kShadeGouraud = 2,
    kShadePerPixelLighting = 3,
    kShadeWireframe = 4,
};

// Cull modes; any other value culls nothing.
enum TCullMode : int32_t {
    kCullNone = 1,
    kCullClockwise = 2,
    kCullCounterClockwise = 3,
};

struct TDeviceState {
    static constexpr int32_t kStages = 8;
    // What Reset puts in the int fields: no caller sets it.
    static constexpr int32_t kNotSent = -1;

    TDeviceState() { Reset(); }
    // Values no caller sets, so that every field differs from a desired state
    // and the next application sends everything.
    void Reset();

    int32_t shadeMode;                // TShadeMode
    int32_t blendMode;                // TBlendMode
    int32_t filter;                   // 0 point, 1 linear
    int32_t addressModes[kStages][2]; // U, V: 1 wrap, 2 mirror, else clamp
    int32_t cullMode;                 // TCullMode
    TTextureRef texture;
    TTextureRef boundTexture; // in the current copy: what stage 0 really holds
    int32_t depthWrite;
    int32_t depthTest;
    int32_t colorWrite;   // false: blending keeps the target's colour
    int32_t alphaWrite;   // true: the source alpha replaces the target's
    int32_t alphaTestRef; // 0 turns alpha testing off
    TTextureRef rampTexture;
    std::vector<TLight> lights;
    TColor ambient;
    TMaterial material;
};

} // namespace KS50
