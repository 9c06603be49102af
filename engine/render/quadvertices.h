#pragma once
// The two builders of a textured quad: corners top-left, top-right,
// bottom-right, bottom-left of the texture, drawn as a triangle fan.

#include "engine/base/color.h"
#include "engine/base/matrix.h"
#include "engine/base/vector.h"
#include "engine/render/vertex.h"

namespace KS50 {

// `uv[0]` is the top-left texture coordinate, `uv[1]` the bottom-right one.
// Alpha is clamped to 0..255 after scaling; colour channels are not clamped.
void BuildQuadVertices(T2dVertex out[4], const TVec2 corners[4], const TVec2 uv[2], float alpha,
                       const TColor& color);
// As above, after transforming each corner in place; positions are offset by `origin`.
void BuildTransformedQuadVertices(const TVec2& origin, T2dVertex out[4], TVec2 corners[4],
                                  const TVec2 uv[2], const TMat3& transform, float alpha,
                                  const TColor& color);

} // namespace KS50
