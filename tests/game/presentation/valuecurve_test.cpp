#include "game/presentation/valuecurve.h"

#include <gtest/gtest.h>

namespace {

struct FloatCase {
    const char* text;
    float x;
    float expected;
};

} // namespace

TEST(ValueCurveTest, WalksByWidthsFromZero) {
    const FloatCase cases[] = {
        {"", 0.5f, 0.0f},
        {"0,5", -3.0f, 5.0f},
        {"0,5", 0.7f, 5.0f},
        {"0,5", 9.0f, 5.0f},
        {"0,0;1,10", 0.25f, 2.5f},
        {"0,0;1,10", 0.99f, 9.9f},
        // The last subtraction leaves exactly 0, which does not stop the walk.
        {"0,0;1,10", 1.0f, 0.0f},
        {"0,0;1,10", 1.5f, 0.0f},
        {"0,0;1,10", -0.5f, -5.0f},
        {"0,0;0.5,10", 0.25f, 5.0f},
        {"0,0;0.5,10", 0.499f, 9.98f},
        {"0,0;0.5,10", 0.5f, 0.0f},
        {"0,0;0.5,10", 0.8f, 0.0f},
        // Only the widths count: the first key behaves as if it were at 0.
        {"0.2,0;0.7,10", 0.25f, 5.0f},
        {"0,1;0.25,3;1,0", 0.125f, 2.0f},
        {"0,1;0.25,3;1,0", 0.625f, 1.5f},
        // Empty parts are dropped; a missing number reads 0.
        {"0,1;;1,0", 0.5f, 0.5f},
        {"0,1;0.5", 0.25f, 0.5f},
        {"junk;1,4", 0.5f, 2.0f},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.x);
        ValueCurve curve;
        curve.Parse(c.text);
        EXPECT_NEAR(curve.Evaluate(c.x), c.expected, 1e-4f);
    }
}

TEST(ValueCurveTest, ParseReplacesTheKeys) {
    ValueCurve curve;
    curve.Parse("0,0;1,10;");
    EXPECT_EQ(curve.KeyCount(), 2u);
    curve.Parse("0,7");
    EXPECT_EQ(curve.KeyCount(), 1u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 7.0f);
    curve.Parse("");
    EXPECT_EQ(curve.KeyCount(), 0u);
}

TEST(ColorCurveTest, InterpolatesRedGreenBlueAndKeepsTheEarlierAlpha) {
    const struct {
        const char* text;
        float x;
        uint32_t expected;
    } cases[] = {
        {"", 0.5f, 0x00000000},
        {"0,0xFF102030", 7.0f, 0xFF102030},
        // 127.5 truncated; alpha of the earlier key.
        {"0,0xFF000000;1,0xFFFF0000", 0.5f, 0xFF7F0000},
        {"0,0x00000000;1,0xFF00FF00", 0.5f, 0x00007F00},
        {"0,0xFFFFFFFF;1,0xFFFF0000", 0.25f, 0xFFFFC0C0},
        // Decimal colours; x is not held at 1.
        {"0,255;2,0", 1.5f, 0x00000040},
        // At and past the last key: its colour.
        {"0,0xFF000000;1,0xFFFF0000", 1.0f, 0xFFFF0000},
        {"0,0xFF000000;1,0xFFFF0000", 3.0f, 0xFFFF0000},
        // A key without "," is skipped.
        {"0,0xFF000000;0.5;1,0xFFFF0000", 0.5f, 0xFF7F0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.x);
        ColorCurve curve;
        curve.Parse(c.text);
        EXPECT_EQ(curve.Evaluate(c.x).argb, c.expected);
    }
}

TEST(ColorCurveTest, ASegmentOfWidthZeroSaturates) {
    // Far before a key repeated at the same x the factor is infinite: the
    // steps stop at the integer range instead of an undefined conversion.
    ColorCurve curve;
    curve.Parse("0,0xFF000000;0,0xFFFFFFFF;1,0");
    EXPECT_EQ(curve.Evaluate(-1.0f).argb, 0xFF000000u);
}
