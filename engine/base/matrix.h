#pragma once
// Float matrices for row vectors: a point is transformed as v x M, so A x B
// applies A first, and the translation sits in the last row. TMat3 doubles as
// a 2D affine transform (rows x axis, y axis, translation).

#include "engine/base/vector.h"

namespace KS50 {

struct TMat4 {
    TVec4 rows[4];

    // The identity.
    constexpr TMat4() : rows{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
    // Sixteen entries in row order.
    constexpr TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                    float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                    float m32, float m33)
        : rows{{m00, m01, m02, m03},
               {m10, m11, m12, m13},
               {m20, m21, m22, m23},
               {m30, m31, m32, m33}} {}
    constexpr TMat4(const TVec4& r0, const TVec4& r1, const TVec4& r2, const TVec4& r3)
        : rows{r0, r1, r2, r3} {}

    TVec4& operator[](int row) { return rows[row]; }
    const TVec4& operator[](int row) const { return rows[row]; }

    TMat4& SetIdentity();
    // Divides all sixteen entries.
    TMat4& operator/=(float s);
    // Row 0 dotted with the 4D cross product of rows 1, 2 and 3.
    float Determinant() const;
    TMat4 Transposed() const;
    // The matrix of signed cofactors, not transposed.
    TMat4 Adjugate() const;
    // The transposed cofactors divided by the determinant; the identity when the
    // determinant is 0.
    TMat4 Inverse() const;
    // this = this x diag(sx, sy, sz, 1): every row, translation included, is
    // scaled per column.
    TMat4& Scale(float sx, float sy, float sz);
    // The left-handed off-centre orthographic projection: x from left..right and
    // y from bottom..top to -1..1, z from zNear..zFar to 0..1.
    TMat4& SetOrthoOffCenter(float left, float right, float bottom, float top, float zNear,
                             float zFar);
};

// Row vector times matrix.
TVec4 operator*(const TVec4& v, const TMat4& m);
// Apply a, then b.
TMat4 operator*(const TMat4& a, const TMat4& b);
// (x, y, z, 1) x M, first three components, no division by w.
TVec3 TransformPoint(const TVec3& p, const TMat4& m);
// Each output component is one row of a row-major 3 x 4 array dotted with
// (x, y, z, 1).
TVec3 TransformPoint3x4(const TVec3& p, const float* rows3x4);

struct TMat3 {
    TVec3 rows[3];

    // The identity.
    constexpr TMat3() : rows{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}
    // Nine entries in row order.
    constexpr TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                    float m21, float m22)
        : rows{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

    TVec3& operator[](int row) { return rows[row]; }
    const TVec3& operator[](int row) const { return rows[row]; }

    TMat3& SetIdentity();
    // Rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1); the angle in radians.
    static TMat3 Rotation(float angle);
    // Rotates the axes and keeps the translation row.
    TMat3& Rotate(float angle);
    // Scales the axes and keeps the translation row.
    TMat3& Scale(float sx, float sy);
    TMat3& Scale(float s) { return Scale(s, s); }
};

TMat3 operator*(const TMat3& a, const TMat3& b);
// (x m00 + y m10 + m20, x m01 + y m11 + m21).
TVec2 TransformPoint(const TVec2& p, const TMat3& m);
// The upper-left 2 x 2 blocks multiplied (a's x b's); the third column is 0 in
// rows 0 and 1, and row 2 is a's row 2 unchanged.
TMat3 MultiplyAffine2d(const TMat3& a, const TMat3& b);

} // namespace KS50
