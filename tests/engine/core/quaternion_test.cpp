// Quaternions to matrices and back, and spherical interpolation.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/quaternion.h"

namespace {

using namespace KS50;

// Single-precision round-off bound for a few products of unit-length values.
constexpr float kTolerance = 1e-5f;
const float kHalf = std::sqrt(0.5f); // sin 45° = cos 45°

void ExpectNear(const TVec4& actual, const TVec4& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Builds a unit quaternion with xyz = axis·sin(θ/2) and w = cos(θ/2). The axis is normalised
// first, so non-unit axes such as (1, 2, 3) work. Example: 90° about z gives (0, 0, kHalf, kHalf).
TVec4 AxisAngle(TVec3 axis, float angle) {
    axis.Normalize();
    return TVec4(axis * std::sin(angle / 2), std::cos(angle / 2));
}

TMat4 Matrix(const TVec4& q) {
    // Starting from all zeros, not identity, makes any entry QuatToMatrix fails to write show up
    // as 0.
    TMat4 m(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    QuatToMatrix(q, m);
    return m;
}

TEST(Quaternion, TheIdentityMapsToTheIdentity) {
    const TMat4 m = Matrix(TVec4(0, 0, 0, 1));
    for (int row = 0; row < 4; ++row)
        ExpectNear(m[row], TMat4()[row]);
    ExpectNear(QuatFromMatrix(TMat4()), TVec4(0, 0, 0, 1));
}

TEST(Quaternion, MatricesRotateRowVectors) {
    const TVec4 q(0, 0, kHalf, kHalf); // 90° about z
    const TMat4 m = Matrix(q);
    // Row 0 holds the image of the x axis, so a quarter turn about z puts 1 in its y.
    EXPECT_NEAR(m[0].y, 1.0f, kTolerance);
    EXPECT_NEAR(m[1].x, -1.0f, kTolerance);
    // The x axis as a row vector turns into the y axis.
    ExpectNear(TVec4(1, 0, 0, 1) * m, TVec4(0, 1, 0, 1));
    ExpectNear(QuatFromMatrix(m), q);
}

// A translation in column w of the first three rows and a uniform scale of 2.5 on the rotation
// rows both leave the recovered quaternion unchanged, within 1e-4.
TEST(Quaternion, FromMatrixIgnoresTheColumnTranslationAndScale) {
    const TVec4 q = AxisAngle(TVec3(1, 2, 3), 1.2f);
    const TMat4 rotation = Matrix(q);
    struct Case {
        const char* name;
        TMat4 m;
    };
    TMat4 translated = rotation;
    translated[0].w = 5.0f;
    translated[1].w = -7.0f;
    translated[2].w = 11.0f;
    TMat4 scaled = rotation;
    for (int row = 0; row < 3; ++row)
        scaled[row] = TVec4(TVec3(scaled[row]) * 2.5f, scaled[row].w);
    TMat4 both = scaled;
    both[1].w = 3.0f;
    const Case cases[] = {{"translated", translated}, {"scaled", scaled}, {"both", both}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(QuatFromMatrix(c.m), q, 1e-4f);
    }
    // The caller's matrix is left as it was.
    EXPECT_EQ(translated[0].w, 5.0f);
}

TEST(Quaternion, FromMatrixUndoesToMatrixOverTheSphere) {
    std::vector<TVec4> quaternions = {
        // Half turns about each axis, where the trace branch cannot be used.
        {1, 0, 0, 0},
        {0, 1, 0, 0},
        {0, 0, 1, 0},
        {0, 0, 0, -1},
    };
    // The axes are not unit length, and the steps run from -π to π by π/8. Eight axes with 17
    // steps each, plus the four half turns, give 140 quaternions.
    const TVec3 axes[] = {{1, 0, 0}, {0, 1, 0},     {0, 0, 1},   {1, 1, 0},
                          {1, 1, 1}, {-1, 2, 0.5f}, {3, -1, -2}, {0.1f, -0.2f, 5}};
    for (const TVec3& axis : axes)
        for (int step = -8; step <= 8; ++step)
            quaternions.push_back(AxisAngle(axis, step * std::numbers::pi_v<float> / 8));
    for (const TVec4& q : quaternions) {
        SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
        const TVec4 back = QuatFromMatrix(Matrix(q));
        // q and -q are the same rotation.
        const float sign = Dot(back, q) < 0 ? -1.0f : 1.0f;
        ExpectNear(back * sign, q, 1e-4f);
    }
}

TEST(Quaternion, SlerpTakesTheShorterArc) {
    const TVec4 a = AxisAngle(TVec3(0, 0, 1), 0.2f);
    const TVec4 b = AxisAngle(TVec3(0, 1, 0), 2.0f);
    // The identity scaled to length 2.
    const TVec4 unnormalised(0, 0, 0, 2);
    struct Case {
        const char* name;
        TVec4 from, to;
        float f;
        TVec4 expected;
    };
    // "end, b pointing away" must reach b and not -b, because the target's sign is flipped for the
    // shorter arc. "with itself, normalised" expects unit length back. "with its negation" stays
    // at a.
    const Case cases[] = {
        {"start", a, b, 0.0f, a},
        {"end", a, b, 1.0f, b},
        {"end, b pointing away", a, -b, 1.0f, b},
        {"middle", AxisAngle(TVec3(0, 0, 1), 0.0f), AxisAngle(TVec3(0, 0, 1), 2.0f), 0.5f,
         AxisAngle(TVec3(0, 0, 1), 1.0f)},
        {"with itself, normalised", unnormalised, unnormalised, 0.3f, TVec4(0, 0, 0, 1)},
        {"with its negation", a, -a, 0.5f, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(QuatSlerp(c.from, c.to, c.f), c.expected);
    }
}

TEST(Quaternion, SlerpIsNotNormalisedInItsSphericalBranch) {
    // Two quaternions of length 2 at 90°: the weights keep their length.
    const TVec4 a(0, 0, 0, 2), b(0, 0, 2, 0);
    // Each weight is sin(45°)/sin(90°) ≈ 0.7071, giving (0, 0, 1.414, 1.414), whose length is 2.
    EXPECT_NEAR(QuatSlerp(a, b, 0.5f).Length(), 2.0f, kTolerance);
}

} // namespace
