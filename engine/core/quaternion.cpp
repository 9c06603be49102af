/*
 * Conversions between unit quaternions and rotation matrices, plus interpolation between them.
 * QuatFromMatrix clears the translation column and re-orthonormalises a block whose determinant
 * strays from 1. It then chooses among four extraction formulas, by the trace and the largest
 * diagonal entry, so that the divisor s stays well away from zero.
 */
#include "quaternion.h"

#include <algorithm>
#include <cmath>

namespace KS50 {

namespace {

// How far the determinant may stray from 1 before the rows are rebuilt.
constexpr float kDeterminantTolerance = 0.01f;
// From here on the spherical weights lose precision: blend linearly.
constexpr float kNearlyParallel = 0.99f;

TVec3 RowOf(const TMat4& m, int row) {
    return TVec3(m[row]);
}

void SetRowOf(TMat4& m, int row, const TVec3& v) {
    m[row] = TVec4(v, m[row].w);
}

// Scaling or shear in the rotation rows would bend the quaternion.
void Orthonormalise(TMat4& c) {
    // Row 0 keeps its direction, and row 2 is rebuilt perpendicular to rows 0 and 1. Row 1 then
    // becomes k × a, so all three rows come out unit length and mutually perpendicular. The
    // original row 2 is discarded; the identity passes through unchanged.
    TVec3 a = RowOf(c, 0);
    a.Normalize();
    TVec3 k = Cross(a, RowOf(c, 1));
    k.Normalize();
    const TVec3 j = Cross(k, a);
    SetRowOf(c, 0, a);
    SetRowOf(c, 1, j);
    SetRowOf(c, 2, k);
}

} // namespace

void QuatToMatrix(const TVec4& q, TMat4& out) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    out = TMat4(1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * x * z - 2 * w * y, 0,
                2 * x * y - 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * w * x, 0,
                2 * x * z + 2 * w * y, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0, //
                0, 0, 0, 1);
}

TVec4 QuatFromMatrix(const TMat4& m) {
    TMat4 c = m;
    // With these entries zero, the 4 x 4 determinant equals the upper block's determinant times
    // c[3].w.
    c[0].w = c[1].w = c[2].w = 0.0f;
    if (std::fabs(c.Determinant() - 1.0f) > kDeterminantTolerance) Orthonormalise(c);

    // Identity example: t = 3, so s = 4, w = 1 and x = y = z = 0.
    const float t = c[0].x + c[1].y + c[2].z;
    if (t > 0.0f) {
        const float s = 2.0f * std::sqrt(t + 1.0f);
        return {(c[1].z - c[2].y) / s, (c[2].x - c[0].z) / s, (c[0].y - c[1].x) / s, s / 4.0f};
    }
    // With a non-positive trace, the largest diagonal entry chooses which component is computed
    // from s, which keeps the square root's argument positive.
    if (c[1].y < c[0].x && c[0].x > c[2].z) {
        const float s = 2.0f * std::sqrt(1.0f + c[0].x - c[1].y - c[2].z);
        return {s / 4.0f, (c[1].x + c[0].y) / s, (c[2].x + c[0].z) / s, (c[1].z - c[2].y) / s};
    }
    if (c[1].y > c[2].z) {
        const float s = 2.0f * std::sqrt(1.0f + c[1].y - c[0].x - c[2].z);
        return {(c[1].x + c[0].y) / s, s / 4.0f, (c[2].y + c[1].z) / s, (c[2].x - c[0].z) / s};
    }
    const float s = 2.0f * std::sqrt(1.0f + c[2].z - c[0].x - c[1].y);
    return {(c[2].x + c[0].z) / s, (c[2].y + c[1].z) / s, s / 4.0f, (c[0].y - c[1].x) / s};
}

TVec4 QuatSlerp(const TVec4& a, const TVec4& b, float f) {
    // The clamp keeps rounding from pushing the dot product outside acos's domain.
    const float d = std::clamp(Dot(a, b), -1.0f, 1.0f);
    // A negative dot product means b lies in the far hemisphere. Negating its weight takes the
    // shorter arc, since q and -q give the same rotation.
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    const float e = std::fabs(d);
    // Example: e = 0 and f = 0.5 give theta = π/2, so each input is weighted sin(π/4) ≈ 0.707.
    if (e < kNearlyParallel) {
        const float theta = std::acos(e);
        const float sinTheta = std::sin(theta);
        return a * (std::sin((1.0f - f) * theta) / sinTheta) +
               b * (sign * std::sin(f * theta) / sinTheta);
    }
    TVec4 result = a * (1.0f - f) + b * (sign * f);
    return result.Normalize();
}

} // namespace KS50
