/*
 * Gives lights their defaults and their comparison. Reset fills each field of the device state
 * with a value that no desired state uses.
 */
#include "devicestate.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace KS50 {

namespace {

// Compares raw bits, so a NaN equals itself and 0.0 differs from -0.0, unlike ==.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TLight::TLight() : range(std::sqrt(FLT_MAX)) {}

bool TLight::operator==(const TLight& o) const {
    return type == o.type && diffuse == o.diffuse && specular == o.specular &&
           ambient == o.ambient && position == o.position && direction == o.direction &&
           range == o.range && SameBits(attenuation0, o.attenuation0) &&
           SameBits(attenuation1, o.attenuation1) && SameBits(attenuation2, o.attenuation2) &&
           theta == o.theta && phi == o.phi && enabled == o.enabled;
}

void TDeviceState::Reset() {
    shadeMode = blendMode = filter = cullMode = kNotSent;
    for (auto& pair : addressModes)
        pair[0] = pair[1] = kNotSent;
    texture = boundTexture = rampTexture = GetNullTexture();
    // 2 is neither false nor true, so it differs from both a wanted on and a wanted off.
    depthWrite = depthTest = colorWrite = alphaWrite = 2;
    alphaTestRef = -1;
    lights.clear();
    // A negative alpha here and in the material's ambient stands apart from any colour a caller
    // sets.
    ambient.a = -1.0f;
    material.ambient.a = -100.0f;
}

} // namespace KS50
