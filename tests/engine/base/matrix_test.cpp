/*
 * Tests TMat4 and TMat3, row-major float matrices used with row vectors. Points multiply from the
 * left, so the left matrix of a product is applied first and translation sits in the last row.
 * ExpectMat4 and ExpectMat3 compare matrices entry by entry within a tolerance, which defaults to
 * exact. The cases cover construction, determinant, adjugate, inverse (identity for singular
 * input), orthographic projection and the 2D affine helpers of TMat3.
 */
#include "engine/base/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

using KS50::TMat3;
using KS50::TMat4;
using KS50::TVec2;
using KS50::TVec3;
using KS50::TVec4;

namespace {

constexpr float kPi = 3.14159265358979f;

// The offsets go in the bottom row because points are row vectors.
TMat4 Translation(float x, float y, float z) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// With a tolerance of zero, EXPECT_NEAR is an exact comparison, and each row gets its own trace.
void ExpectMat4(const TMat4& actual, const TMat4& expected, float tolerance = 0.0f) {
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        EXPECT_NEAR(actual[r].x, expected[r].x, tolerance);
        EXPECT_NEAR(actual[r].y, expected[r].y, tolerance);
        EXPECT_NEAR(actual[r].z, expected[r].z, tolerance);
        EXPECT_NEAR(actual[r].w, expected[r].w, tolerance);
    }
}

void ExpectMat3(const TMat3& actual, const TMat3& expected, float tolerance = 0.0f) {
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        EXPECT_NEAR(actual[r].x, expected[r].x, tolerance);
        EXPECT_NEAR(actual[r].y, expected[r].y, tolerance);
        EXPECT_NEAR(actual[r].z, expected[r].z, tolerance);
    }
}

} // namespace

TEST(TMat4, ConstructionAndIdentity) {
    ExpectMat4(TMat4(), TMat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    const TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m[0].y, 2.0f); // row order
    EXPECT_EQ(m[3].x, 13.0f);
    ExpectMat4(TMat4({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}), m);
    TMat4 reset = m;
    reset.SetIdentity();
    ExpectMat4(reset, TMat4());
}

TEST(TMat4, DivideTransposeDeterminant) {
    TMat4 m(2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32);
    m /= 2;
    ExpectMat4(m, TMat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
    ExpectMat4(m.Transposed(), TMat4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
    EXPECT_EQ(m.Determinant(), 0.0f);
    EXPECT_EQ(TMat4().Determinant(), 1.0f);
    // The diagonal 2, 3, 4, 1 gives 24, and the 9s in the translation row leave the determinant as
    // it is.
    EXPECT_EQ(TMat4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 9, 9, 9, 1).Determinant(), 24.0f);
    // Swapping two rows flips the sign.
    EXPECT_EQ(TMat4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1).Determinant(), -1.0f);
}

TEST(TMat4, AdjugateIsTheCofactorMatrix) {
    const TMat4 m(2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, 6, 7, 1);
    // Worked out separately: the signed 3 x 3 minors, not transposed.
    ExpectMat4(m.Adjugate(), TMat4(12, -4, 1, -43, 1, 8, -2, -39, -3, 1, 6, -33, 0, 0, 0, 25));
    // 25 is also the adjugate's corner entry, the minor of the upper 3 x 3 block: 2*12 + 1*1.
    EXPECT_EQ(m.Determinant(), 25.0f);
}

TEST(TMat4, Inverse) {
    struct Case {
        const char* name;
        TMat4 input;
        TMat4 expected;
    };
    // Every singular input gives identity instead of dividing by a zero determinant.
    const Case cases[] = {
        {"identity", TMat4(), TMat4()},
        {"translation", Translation(5, 6, 7), Translation(-5, -6, -7)},
        {"scale and translation", TMat4(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 2, 4, 1, 1),
         TMat4(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, -1, -1, -2, 1)},
        {"row swap", TMat4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
         TMat4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        {"singular: equal rows", TMat4(1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 1), TMat4()},
        {"singular: zero matrix", TMat4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), TMat4()},
        {"singular: flattened z", TMat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3, 4, 5, 1), TMat4()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectMat4(c.input.Inverse(), c.expected);
    }
}

TEST(TMat4, InverseTimesMatrixIsIdentity) {
    const TMat4 m(2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, 6, 7, 1);
    // Both orders are checked within 1e-6, because the inverse divides by 25.
    ExpectMat4(m * m.Inverse(), TMat4(), 1e-6f);
    ExpectMat4(m.Inverse() * m, TMat4(), 1e-6f);
}

TEST(TMat4, ProductAppliesLeftFirst) {
    const TMat4 scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    const TVec3 p(1, 1, 1);
    // Scale first, then translate: (2, 2, 2) + (5, 6, 7).
    EXPECT_EQ(TransformPoint(p, scale * Translation(5, 6, 7)), TVec3(7, 8, 9));
    // Translate first, then scale: (6, 7, 8) * 2.
    EXPECT_EQ(TransformPoint(p, Translation(5, 6, 7) * scale), TVec3(12, 14, 16));
    const TMat4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const TMat4 b(1, 0, 2, 0, 0, 1, 0, 3, 1, 1, 1, 1, 2, 0, 0, 1);
    // Entry (0, 0) is row 0 of a dotted with column 0 of b: 1*1 + 2*0 + 3*1 + 4*2 = 12.
    ExpectMat4(a * b, TMat4(12, 5, 5, 13, 28, 13, 17, 33, 44, 21, 29, 53, 60, 29, 41, 73));
}

TEST(TMat4, VectorTimesMatrixAndTransformPoint) {
    const TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // For a row vector times the matrix, x = 1*1 + 0*5 - 1*9 + 2*13 = 18.
    const TVec4 v = TVec4(1, 0, -1, 2) * m;
    EXPECT_EQ(v.x, 18.0f);
    EXPECT_EQ(v.y, 20.0f);
    EXPECT_EQ(v.z, 22.0f);
    EXPECT_EQ(v.w, 24.0f);
    // w is 1 and never divided by.
    EXPECT_EQ(TransformPoint(TVec3(1, 0, -1), m), TVec3(5, 6, 7));
}

TEST(TMat4, TransformPoint3x4DotsEachRow) {
    const float rows[12] = {1, 0, 0, 10, 0, 2, 0, 20, 1, 1, 1, 30};
    // The 12 floats are three rows of four, and each is dotted with (x, y, z, 1): the third row
    // gives 1 + 2 + 3 + 30 = 36.
    EXPECT_EQ(TransformPoint3x4(TVec3(1, 2, 3), rows), TVec3(11, 24, 36));
}

TEST(TMat4, ScaleScalesEveryRowPerColumn) {
    TMat4 m = Translation(5, 6, 7);
    // Scale returns the matrix and multiplies columns x, y and z of every row, so the translation
    // becomes 5*2, 6*3 and 7*4.
    EXPECT_EQ(&m.Scale(2, 3, 4), &m);
    ExpectMat4(m, TMat4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 18, 28, 1));
}

TEST(TMat4, SetOrthoOffCenterMapsCorners) {
    struct Case {
        const char* name;
        float l, r, b, t, n, f;
        TVec3 point, expected;
    };
    // Bottom 768 and top 0 flip y, so screen row 0 maps to +1. Near and far map z to 0 and 1.
    const Case cases[] = {
        {"screen top-left, near", 0, 1024, 768, 0, 0, 1, {0, 0, 0}, {-1, 1, 0}},
        {"screen bottom-right, far", 0, 1024, 768, 0, 0, 1, {1024, 768, 1}, {1, -1, 1}},
        {"screen centre", 0, 1024, 768, 0, 0, 1, {512, 384, 0.5f}, {0, 0, 0.5f}},
        {"y up, left-bottom, near", -4, 4, -2, 2, 1, 3, {-4, -2, 1}, {-1, -1, 0}},
        {"y up, right-top, far", -4, 4, -2, 2, 1, 3, {4, 2, 3}, {1, 1, 1}},
        {"off centre", 100, 300, 50, 150, 10, 20, {100, 150, 20}, {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16); // fully overwritten
        EXPECT_EQ(&m.SetOrthoOffCenter(c.l, c.r, c.b, c.t, c.n, c.f), &m);
        const TVec4 mapped = TVec4(c.point, 1) * m;
        EXPECT_EQ(mapped.x, c.expected.x);
        EXPECT_EQ(mapped.y, c.expected.y);
        EXPECT_EQ(mapped.z, c.expected.z);
        EXPECT_EQ(mapped.w, 1.0f);
    }
}

TEST(TMat4, SetOrthoOffCenterEntries) {
    TMat4 m;
    m.SetOrthoOffCenter(0, 1024, 768, 0, 0, 1);
    // The diagonal holds 2/(r-l), 2/(t-b) and 1/(f-n). The last row holds -(r+l)/(r-l),
    // -(t+b)/(t-b) and -n/(f-n), so t-b = -768 gives -2/768 and a y offset of 1.
    ExpectMat4(m, TMat4(2.0f / 1024, 0, 0, 0, 0, -2.0f / 768, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1));
}

TEST(TMat3, ConstructionAndProduct) {
    ExpectMat3(TMat3(), TMat3(1, 0, 0, 0, 1, 0, 0, 0, 1));
    TMat3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m[1].x, 4.0f); // row order
    ExpectMat3(m * TMat3(), m);
    // The right-hand matrix swaps a's first two columns and doubles the third, so row 0 becomes 2,
    // 1, 6.
    ExpectMat3(m * TMat3(0, 1, 0, 1, 0, 0, 0, 0, 2), TMat3(2, 1, 6, 5, 4, 12, 8, 7, 18));
    m.SetIdentity();
    ExpectMat3(m, TMat3());
}

TEST(TMat3, TransformPoint) {
    const TMat3 m(2, 0, 99, 0, 3, 99, 10, 20, 99); // the third column is ignored
    // p = (1*2 + 1*0 + 10, 1*0 + 1*3 + 20) = (12, 23).
    const TVec2 p = TransformPoint(TVec2(1, 1), m);
    EXPECT_EQ(p.x, 12.0f);
    EXPECT_EQ(p.y, 23.0f);
    const TVec2 turned = TransformPoint(TVec2(1, 0), TMat3::Rotation(kPi / 2));
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
}

TEST(TMat3, RotationRows) {
    const float angle = 0.3f;
    // sin goes in row 0 and -sin in row 1, which is why (1, 0) turns to (0, 1) by a quarter turn.
    ExpectMat3(TMat3::Rotation(angle), TMat3(std::cos(angle), std::sin(angle), 0, -std::sin(angle),
                                             std::cos(angle), 0, 0, 0, 1));
}

TEST(TMat3, MultiplyAffine2dKeepsLeftTranslation) {
    const TMat3 a(1, 2, 7, 3, 4, 8, 5, 6, 9);
    const TMat3 b(2, 0, 5, 1, 3, 5, 100, 200, 5);
    // The upper 2 x 2 is a's times b's, so row 0 is (1*2 + 2*1, 1*0 + 2*3) = (4, 6). The third
    // column becomes 0 and the bottom row stays a's. b's third column and bottom row have no
    // effect.
    ExpectMat3(MultiplyAffine2d(a, b), TMat3(4, 6, 0, 10, 12, 0, 5, 6, 9));
}

TEST(TMat3, RotateAndScaleKeepTranslation) {
    struct Case {
        const char* name;
        void (*apply)(TMat3&);
        TMat3 expected;
    };
    // Each operation changes only the upper 2 x 2 and keeps the row (5, 6, 1). A quarter turn maps
    // row (2, 0) to (0, 2) and row (0, 3) to (-3, 0).
    const Case cases[] = {
        {"rotate quarter turn", [](TMat3& m) { m.Rotate(kPi / 2); },
         TMat3(0, 2, 0, -3, 0, 0, 5, 6, 1)},
        {"scale per axis", [](TMat3& m) { m.Scale(2, 4); }, TMat3(4, 0, 0, 0, 12, 0, 5, 6, 1)},
        {"uniform scale", [](TMat3& m) { m.Scale(0.5f); }, TMat3(1, 0, 0, 0, 1.5f, 0, 5, 6, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMat3 m(2, 0, 0, 0, 3, 0, 5, 6, 1);
        c.apply(m);
        ExpectMat3(m, c.expected, 1e-6f);
    }
}
