/*
 * Builds the four vertices of a textured quad. Fill copies each corner's position, a fixed depth,
 * one packed colour, and a u and v chosen per corner from the two-point texture rectangle. The
 * transformed builder first maps the caller's corners through the matrix in place, then offsets
 * copies of them by the origin.
 */
#include "quadvertices.h"

#include <algorithm>

namespace KS50 {

namespace {

constexpr float kQuadDepth = 0.1f;
// Which texture coordinate pair gives u and v at each corner.
constexpr int kUSource[4] = {0, 1, 1, 0};
// Corner 0 takes both coordinates from uv[0], corner 2 both from uv[1], and corners 1 and 3 mix
// the two.
constexpr int kVSource[4] = {0, 0, 1, 1};

int32_t Truncated(float value) {
    // Truncates toward zero, so 0.5 gives 127, not 128.
    return static_cast<int32_t>(value * 255.0f);
}

TColor32 QuadColor(float alpha, const TColor& color) {
    const int32_t alphaByte = std::clamp(Truncated(alpha), 0, 255);
    return TColor32(Truncated(color.r), Truncated(color.g), Truncated(color.b), alphaByte);
}

void Fill(T2dVertex out[4], const TVec2 positions[4], const TVec2 uv[2], TColor32 color) {
    for (int i = 0; i < 4; ++i) {
        out[i] = T2dVertex{positions[i].x, positions[i].y,    kQuadDepth,
                           color,          uv[kUSource[i]].x, uv[kVSource[i]].y};
    }
}

} // namespace

void BuildQuadVertices(T2dVertex out[4], const TVec2 corners[4], const TVec2 uv[2], float alpha,
                       const TColor& color) {
    Fill(out, corners, uv, QuadColor(alpha, color));
}

void BuildTransformedQuadVertices(const TVec2& origin, T2dVertex out[4], TVec2 corners[4],
                                  const TVec2 uv[2], const TMat3& transform, float alpha,
                                  const TColor& color) {
    TVec2 positions[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = TransformPoint(corners[i], transform);
        positions[i] = corners[i] + origin;
    }
    Fill(out, positions, uv, QuadColor(alpha, color));
}

} // namespace KS50
