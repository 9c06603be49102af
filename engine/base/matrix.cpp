/*
 * Implements the row-vector matrix arithmetic that matrix.h declares: TMat4 products, transforms,
 * inverse and projection, and TMat3 used as a 2D affine transform. Inverse builds on Adjugate,
 * whose row 0 is the same 4D cross product Determinant uses, so the cofactors also give the
 * determinant. TMat3's Rotate and Scale go through MultiplyAffine2d, which multiplies only the 2 x
 * 2 axis blocks and leaves the translation row as it was; operator* multiplies all nine entries.
 */
#include "matrix.h"

#include <cmath>

namespace KS50 {

namespace {

// Row vector times the upper 3 x 3 block of a TMat3.
TVec3 RowTimes(const TVec3& v, const TMat3& m) {
    // A weighted sum of m's rows by v's components, which is v x m; operator* applies it to each
    // row of the left matrix.
    return m.rows[0] * v.x + m.rows[1] * v.y + m.rows[2] * v.z;
}

} // namespace

TMat4& TMat4::SetIdentity() {
    *this = TMat4();
    return *this;
}

TMat4& TMat4::operator/=(float s) {
    for (TVec4& row : rows)
        row /= s;
    return *this;
}

float TMat4::Determinant() const {
    // Matches Adjugate's row 0, so Inverse can take the same value as Dot(rows[0],
    // cofactors.rows[0]) without a second cross product.
    return Dot(rows[0], Cross(rows[1], rows[2], rows[3]));
}

TMat4 TMat4::Transposed() const {
    const TVec4* r = rows;
    return {r[0].x, r[1].x, r[2].x, r[3].x, r[0].y, r[1].y, r[2].y, r[3].y,
            r[0].z, r[1].z, r[2].z, r[3].z, r[0].w, r[1].w, r[2].w, r[3].w};
}

TMat4 TMat4::Adjugate() const {
    // Cofactor (i, j) is (-1)^(i+j) times a 3 x 3 minor; the 4D cross product of
    // the other three rows already carries (-1)^j, so odd rows are negated.
    const TVec4* r = rows;
    return {Cross(r[1], r[2], r[3]), -Cross(r[0], r[2], r[3]), Cross(r[0], r[1], r[3]),
            -Cross(r[0], r[1], r[2])};
}

TMat4 TMat4::Inverse() const {
    const TMat4 cofactors = Adjugate();
    // Expansion along row 0: each entry times its own cofactor.
    const float determinant = Dot(rows[0], cofactors.rows[0]);
    // Only an exact 0 falls back to the identity; any other value is divided by, however small.
    if (determinant == 0.0f) return TMat4();
    // Inverse = adjugate transposed / determinant.
    TMat4 inverse = cofactors.Transposed();
    inverse /= determinant;
    return inverse;
}

TMat4& TMat4::Scale(float sx, float sy, float sz) {
    for (TVec4& row : rows) {
        row.x *= sx;
        row.y *= sy;
        row.z *= sz;
    }
    return *this;
}

TMat4& TMat4::SetOrthoOffCenter(float left, float right, float bottom, float top, float zNear,
                                float zFar) {
    *this = TMat4(2.0f / (right - left), 0, 0, 0, //
                  0, 2.0f / (top - bottom), 0, 0, //
                  0, 0, 1.0f / (zFar - zNear), 0, //
                  (left + right) / (left - right), (top + bottom) / (bottom - top),
                  zNear / (zNear - zFar), 1);
    return *this;
}

TVec4 operator*(const TVec4& v, const TMat4& m) {
    return m.rows[0] * v.x + m.rows[1] * v.y + m.rows[2] * v.z + m.rows[3] * v.w;
}

TMat4 operator*(const TMat4& a, const TMat4& b) {
    // Row i of the product is a's row i times b, so a point goes through a and then through b.
    return {a.rows[0] * b, a.rows[1] * b, a.rows[2] * b, a.rows[3] * b};
}

TVec3 TransformPoint(const TVec3& p, const TMat4& m) {
    // w = 1 brings in the translation row; the result's w is dropped.
    return TVec3(TVec4(p, 1.0f) * m);
}

TVec3 TransformPoint3x4(const TVec3& p, const float* rows3x4) {
    const TVec4 point(p, 1.0f);
    const float* m = rows3x4;
    // Each output dots one array row with the point, so the 3 x 4 array is laid out transposed
    // relative to TMat4, whose columns do that job.
    return {Dot(point, TVec4(m[0], m[1], m[2], m[3])), Dot(point, TVec4(m[4], m[5], m[6], m[7])),
            Dot(point, TVec4(m[8], m[9], m[10], m[11]))};
}

TMat3& TMat3::SetIdentity() {
    *this = TMat3();
    return *this;
}

TMat3 TMat3::Rotation(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // For angle pi/2 the rows are (0, 1, 0) and (-1, 0, 0), so TransformPoint sends (1, 0) to (0,
    // 1).
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

TMat3& TMat3::Rotate(float angle) {
    *this = MultiplyAffine2d(*this, Rotation(angle));
    return *this;
}

TMat3& TMat3::Scale(float sx, float sy) {
    *this = MultiplyAffine2d(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1));
    return *this;
}

TMat3 operator*(const TMat3& a, const TMat3& b) {
    TMat3 product;
    for (int i = 0; i < 3; ++i)
        product.rows[i] = RowTimes(a.rows[i], b);
    return product;
}

TVec2 TransformPoint(const TVec2& p, const TMat3& m) {
    const TVec3* r = m.rows;
    // The point's implied third coordinate is 1; m's third column is never read.
    return {p.x * r[0].x + p.y * r[1].x + r[2].x, p.x * r[0].y + p.y * r[1].y + r[2].y};
}

TMat3 MultiplyAffine2d(const TMat3& a, const TMat3& b) {
    TMat3 product = a; // row 2 stays a's
    for (int i = 0; i < 2; ++i) {
        const TVec3& row = a.rows[i];
        // Only the x and y columns of b's first two rows take part; b's translation row is
        // ignored.
        product.rows[i] = TVec3(row.x * b.rows[0].x + row.y * b.rows[1].x,
                                row.x * b.rows[0].y + row.y * b.rows[1].y, 0.0f);
    }
    return product;
}

} // namespace KS50
