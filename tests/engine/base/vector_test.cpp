/*
 * Exercises the 2-, 3- and 4-component float vectors: construction between sizes, in-place and
 * value operators, the named TVec2 helpers, dot and cross products, length and normalisation.
 * Values are picked so results are exact in float, which lets most checks use exact equality.
 */
#include "engine/base/vector.h"

#include <gtest/gtest.h>

#include <iterator>

using KS50::TVec2;
using KS50::TVec3;
using KS50::TVec4;

namespace {

// Compares each component exactly and separately, so a failure names the component that differs.
void ExpectVec(const TVec4& actual, const TVec4& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

} // namespace

TEST(TVec2, DefaultIsZeroAndArithmetic) {
    const TVec2 zero;
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    TVec2 v(1, 2);
    TVec2& same = (v += TVec2(3, -5));
    // Compound assignment returns the vector itself, which is what lets calls chain.
    EXPECT_EQ(&same, &v);
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, -3.0f);
    // -v is (-4, 3); adding (1, 1) gives (-3, 4).
    const TVec2 sum = -v + TVec2(1, 1);
    EXPECT_EQ(sum.x, -3.0f);
    EXPECT_EQ(sum.y, 4.0f);
}

TEST(TVec2, NamedHelpers) {
    TVec2 v;
    v.Vec2(3.0f, 4.0f);
    // A 3-4-5 triangle, so the length and the unit vector (0.6, 0.8) come out round.
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    const TVec2 unit = v.Normalized();
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);
    // Add and Scale work in place; Sub leaves both operands alone.
    v.Add({1.0f, 1.0f}).Scale(2.0f);
    // (3 + 1) * 2 = 8 and (4 + 1) * 2 = 10.
    EXPECT_FLOAT_EQ(v.x, 8.0f);
    EXPECT_FLOAT_EQ(v.y, 10.0f);
    const TVec2 d = v.Sub({3.0f, 4.0f});
    EXPECT_FLOAT_EQ(d.x, 5.0f);
    EXPECT_FLOAT_EQ(d.y, 6.0f);
    EXPECT_FLOAT_EQ(v.x, 8.0f);
    TVec2 copy;
    copy.Assign(d);
    EXPECT_FLOAT_EQ(copy.y, 6.0f);
    // Set returns the same vector, so Zero clears copy itself.
    copy.Set(-1.0f, 2.0f).Zero();
    EXPECT_FLOAT_EQ(copy.x, 0.0f);
    EXPECT_FLOAT_EQ(copy.y, 0.0f);
    // A zero vector has no direction: it comes back unchanged, never NaN.
    const TVec2 still = copy.Normalized();
    EXPECT_EQ(still.x, 0.0f);
    EXPECT_EQ(still.y, 0.0f);
}

TEST(TVec3, ConstructionFromOtherSizes) {
    EXPECT_EQ(TVec3(), TVec3(0, 0, 0));
    EXPECT_EQ(TVec3(TVec2(1, 2), 3), TVec3(1, 2, 3));
    EXPECT_EQ(TVec3(TVec4(1, 2, 3, 4)), TVec3(1, 2, 3));
    ExpectVec(TVec4(TVec3(1, 2, 3), 4), TVec4(1, 2, 3, 4));
}

TEST(TVec3, Arithmetic) {
    TVec3 v(1, 2, 3);
    v += TVec3(1, 1, 1);
    EXPECT_EQ(v, TVec3(2, 3, 4));
    v -= TVec3(2, 2, 2);
    EXPECT_EQ(v, TVec3(0, 1, 2));
    v *= 4;
    EXPECT_EQ(v, TVec3(0, 4, 8));
    v /= 2;
    EXPECT_EQ(v, TVec3(0, 2, 4));
    EXPECT_EQ(-v, TVec3(0, -2, -4));
    EXPECT_EQ(v + TVec3(1, 1, 1), TVec3(1, 3, 5));
    EXPECT_EQ(v - TVec3(1, 1, 1), TVec3(-1, 1, 3));
    EXPECT_EQ(v * 0.5f, TVec3(0, 1, 2));
    EXPECT_EQ(0.5f * v, TVec3(0, 1, 2));
    EXPECT_NE(v, TVec3(0, 2, 5));
    const TVec3& alias = v;
    v = alias; // self-assignment keeps the value
    EXPECT_EQ(v, TVec3(0, 2, 4));
}

TEST(TVec3, DotCrossAndLength) {
    // 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12.
    EXPECT_EQ(Dot(TVec3(1, 2, 3), TVec3(4, -5, 6)), 12.0f);
    EXPECT_EQ(Cross(TVec3(1, 0, 0), TVec3(0, 1, 0)), TVec3(0, 0, 1));
    // Swapping the operands flips the sign of the cross product.
    EXPECT_EQ(Cross(TVec3(0, 1, 0), TVec3(1, 0, 0)), TVec3(0, 0, -1));
    EXPECT_EQ(TVec3(2, 3, 6).LengthSquared(), 49.0f);
    // 4 + 9 + 36 = 49, whose root is exactly 7.
    EXPECT_EQ(TVec3(2, 3, 6).Length(), 7.0f);
}

TEST(TVec3, Normalize) {
    struct Case {
        TVec3 input;
        TVec3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -5, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << "," << c.input.y << "," << c.input.z);
        TVec3 v = c.input;
        // Normalize works in place and returns the same vector; the zero vector is left as it is.
        EXPECT_EQ(&v.Normalize(), &v);
        EXPECT_EQ(v, c.expected);
    }
}

TEST(TVec4, Arithmetic) {
    TVec4 v(1, 2, 3, 4);
    v += TVec4(1, 1, 1, 1);
    ExpectVec(v, {2, 3, 4, 5});
    v *= 2;
    ExpectVec(v, {4, 6, 8, 10});
    v /= 2;
    ExpectVec(v, {2, 3, 4, 5});
    ExpectVec(-v, {-2, -3, -4, -5});
    ExpectVec(v + TVec4(1, 0, 0, -1), {3, 3, 4, 4});
    ExpectVec(v * 2.0f, {4, 6, 8, 10});
    ExpectVec(2.0f * v, {4, 6, 8, 10});
    ExpectVec(v / 2.0f, {1, 1.5f, 2, 2.5f});
    // v is (2, 3, 4, 5) here, so the dot with all ones is their sum, 14.
    EXPECT_EQ(Dot(v, TVec4(1, 1, 1, 1)), 14.0f);
    EXPECT_EQ(TVec4(1, 1, 1, 1).LengthSquared(), 4.0f);
    EXPECT_EQ(TVec4(1, 1, 1, 1).Length(), 2.0f);
}

TEST(TVec4, Normalize) {
    TVec4 zero;
    zero.Normalize();
    ExpectVec(zero, {0, 0, 0, 0});
    TVec4 v(0, 0, 0, -2);
    v.Normalize();
    // Only w is non-zero, so it becomes its sign, -1.
    ExpectVec(v, {0, 0, 0, -1});
}

// Component i of the 4D cross product is (-1)^i times the 3 x 3 determinant
// with component i left out.
TEST(TVec4, CrossOfBasisVectors) {
    struct Case {
        TVec4 u, v, w, expected;
    };
    const TVec4 ex(1, 0, 0, 0), ey(0, 1, 0, 0), ez(0, 0, 1, 0), ew(0, 0, 0, 1);
    const Case cases[] = {
        {ey, ez, ew, {1, 0, 0, 0}},  {ex, ez, ew, {0, -1, 0, 0}}, {ex, ey, ew, {0, 0, 1, 0}},
        {ex, ey, ez, {0, 0, 0, -1}}, {ez, ey, ew, {-1, 0, 0, 0}}, // swapping two vectors flips the
                                                                  // sign
    };
    // The trace shows the case index, since the vectors themselves are not printed.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ExpectVec(Cross(cases[i].u, cases[i].v, cases[i].w), cases[i].expected);
    }
}

TEST(TVec4, CrossIsOrthogonalToItsInputs) {
    const TVec4 u(1, 2, 3, 4), v(-2, 0, 5, 1), w(3, -1, 2, 7);
    const TVec4 c = Cross(u, v, w);
    // All inputs are small integers, so every product and sum is exact and each dot comes out as
    // exactly zero.
    EXPECT_EQ(Dot(c, u), 0.0f);
    EXPECT_EQ(Dot(c, v), 0.0f);
    EXPECT_EQ(Dot(c, w), 0.0f);
    // The four signed 3 x 3 minors of (u, v, w), worked out separately.
    ExpectVec(c, {83, -8, 43, -49});
}
