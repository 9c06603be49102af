/*
 * Checks the strict parsers, which must accept the whole text or fail, the lenient prefix readers
 * and TruncateSaturated. Each strict case runs on the narrow text and on its ToWide form with the
 * same expectation, and a failed parse must leave the output at 0, not at the 99 it started with.
 */
#include "game/support/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/support/widetext.h"

namespace {

struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
};

// Hex digits count only after 0x, 0X or a leading -x; a bare 0x or - succeeds with 0, a plus sign,
// blank or second leading zero fails, and 0xFFFFFFFF wraps to -1.
const IntCase kIntCases[] = {
    {"0x1F", true, 31},       {"0X1f", true, 31}, {"-0x1F", false, 0}, {"12a", false, 0},
    {"", false, 0},           {"0x", true, 0},    {"-", true, 0},      {"-x1F", true, -31},
    {"123", true, 123},       {"-45", true, -45}, {"+5", false, 0},    {" 5", false, 0},
    {"5x", false, 0},         {"00x1", false, 0}, {"x1", false, 0},    {"0xG", false, 0},
    {"0xFFFFFFFF", true, -1}, {"1F", false, 0},
};

struct FloatCase {
    const char* text;
    bool ok;
    float value;
};

// Only digits with at most one point and an optional leading minus pass; exponents, plus signs,
// blanks and a second point fail, while ".", ".5" and "3." succeed.
const FloatCase kFloatCases[] = {
    {"1.5", true, 1.5f},     {"1e3", false, 0.0f}, {".", true, 0.0f},      {"", false, 0.0f},
    {"-2.25", true, -2.25f}, {"+1", false, 0.0f},  {"1.2.3", false, 0.0f}, {" 1", false, 0.0f},
    {"10", true, 10.0f},     {".5", true, 0.5f},   {"3.", true, 3.0f},     {"1-", false, 0.0f},
};

} // namespace

TEST(NumbersTest, StrictIntegersNarrowAndWide) {
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(c.text);
        int32_t value = 99;
        EXPECT_EQ(StrToInt(c.text, value), c.ok);
        // Failure also writes 0, so an output's earlier value is never kept.
        EXPECT_EQ(value, c.value);
        int32_t wide = 99;
        EXPECT_EQ(WStrToInt(ToWide(c.text), wide), c.ok);
        EXPECT_EQ(wide, c.value);
    }
}

TEST(NumbersTest, StrictFloatsNarrowAndWide) {
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(c.text);
        float value = 99.0f;
        EXPECT_EQ(StrToFloatStrict(c.text, value), c.ok);
        EXPECT_FLOAT_EQ(value, c.value);
        float wide = 99.0f;
        EXPECT_EQ(WStrToFloat(ToWide(c.text), wide), c.ok);
        EXPECT_FLOAT_EQ(wide, c.value);
    }
}

TEST(NumbersTest, StrictFloatsAccumulateInSinglePrecision) {
    // Digit by digit in float: 0.1f + 0.02f + 0.003f, not the nearest float to 0.123.
    float value = 0.0f;
    ASSERT_TRUE(StrToFloatStrict("0.123", value));
    float expected = 0.0f;
    float factor = 0.1f;
    for (const float digit : {1.0f, 2.0f, 3.0f}) {
        expected += digit * factor;
        factor /= 10.0f;
    }
    // Exact equality, since the parser's float sum need not match the nearest float to 0.123.
    EXPECT_EQ(value, expected);
    // Wide text outside bytes is no digit.
    EXPECT_FALSE(WStrToFloat(u"1\u0661", value));
}

TEST(NumbersTest, PrefixReadersStopAtTheFirstOtherByte) {
    const char* end = nullptr;
    // Leading spaces and tabs are skipped, and end points at the first byte that is not part of
    // the number.
    EXPECT_EQ(ReadIntPrefix(" \t-7x", &end), -7);
    EXPECT_STREQ(end, "x");
    const char* text = "  abc";
    EXPECT_EQ(ReadIntPrefix(text, &end), 0);
    // With no digits, end stays at the very start, before the skipped blanks.
    EXPECT_EQ(end, text);
    EXPECT_EQ(ReadIntPrefix("-", &end), 0);
    // Overflow clamps to INT32_MAX, while INT32_MIN itself is still reachable.
    EXPECT_EQ(ReadIntPrefix("99999999999999999999"), 2147483647);
    EXPECT_EQ(ReadIntPrefix("-2147483648"), -2147483647 - 1);

    // Unlike the strict parser this reader takes exponents, but not hex, inf or a comma; an
    // exponent without digits, as in 3e+, is left unread.
    EXPECT_DOUBLE_EQ(ReadFloatPrefix("1e2"), 100.0);
    EXPECT_DOUBLE_EQ(ReadFloatPrefix(" -2.5E-1z"), -0.25);
    EXPECT_DOUBLE_EQ(ReadFloatPrefix("0,5"), 0.0);
    EXPECT_DOUBLE_EQ(ReadFloatPrefix("inf"), 0.0);
    EXPECT_DOUBLE_EQ(ReadFloatPrefix("0x10"), 0.0);
    EXPECT_DOUBLE_EQ(ReadFloatPrefix("."), 0.0);
    EXPECT_DOUBLE_EQ(ReadFloatPrefix("3e+"), 3.0);
}

// NaN gives 0, infinities and out-of-range values clamp to the int32 limits, and anything else
// drops its fraction toward zero.
TEST(NumbersTest, TruncateSaturatedStaysInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int32_t expected;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {0.0, 0},
                 {nan, 0},
                 {inf, INT32_MAX},
                 {-inf, INT32_MIN},
                 {1e20, INT32_MAX},
                 {-1e20, INT32_MIN},
                 {2147483647.0, INT32_MAX},
                 {-2147483648.0, INT32_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateSaturated(c.value), c.expected);
    }
}
