#pragma once
// The record of one sprite draw, handed to a texture's draw operation.

#include <cstdint>

#include "engine/base/matrix.h"
#include "engine/base/vector.h"
#include "engine/render/blendmodes.h"
#include "engine/render/rect.h"

namespace KS50 {

struct TDrawParams {
    // Flag bits.
    static constexpr int32_t kMirrorX = 0x01, kMirrorY = 0x02, kSourceRect = 0x04,
                             kPivotOffset = 0x08, kMirrorBySwap = 0x10, kSourceTurned = 0x20;

    // Identity, scaled uniformly unless the scale is exactly 1, translated to
    // the position; white, the given alpha and flags, kBlendKeep.
    TDrawParams(const TVec2& position, float alpha, float scale, int32_t flags);

    TMat3 transform; // row vectors; the third row is the translation
    TVec2 pivot;     // with kPivotOffset: the point the transform places
    float red = 1.0f, green = 1.0f, blue = 1.0f, fourth = 1.0f;
    float alpha = 1.0f;
    TRect source; // texels; with kSourceRect
    int32_t flags = 0;
    int32_t blendMode = kBlendKeep; // the default 2D effect's mode stays
};

} // namespace KS50
