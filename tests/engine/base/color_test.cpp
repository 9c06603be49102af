/*
 * Checks the packed 32-bit colour and the float colour. The tests cover construction, dropping of
 * out-of-range byte bits, float-to-byte truncation, the channel getters and setters, and a round
 * trip of every byte value through float. Case tables trace their inputs, so a failure names the
 * colour that broke.
 */
#include "engine/base/color.h"

#include <gtest/gtest.h>

#include <cstdint>

using KS50::TColor;
using KS50::TColor32;

TEST(TColor32, Defaults) {
    EXPECT_EQ(TColor32().argb, 0u);
    EXPECT_EQ(TColor32(0xFF102030u).argb, 0xFF102030u);
}

// The constructor takes red, green, blue and alpha, but packs alpha into the top byte. Each value
// keeps only its low eight bits: 511 is 0x1FF and gives 0xFF, 256 gives 0, and -1 gives 0xFF.
TEST(TColor32, FromBytesKeepsLowEightBits) {
    struct Case {
        int32_t r, g, b, a;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x12, 0x34, 0x56, 0x78, 0x78123456u},
        {511, 0, 0, 256, 0x00FF0000u},
        {-1, 0, 0, 255, 0xFFFF0000u},
        {0, 0x1FF, 0x100, 0, 0x0000FF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b << "," << c.a);
        const TColor32 color(c.r, c.g, c.b, c.a);
        EXPECT_EQ(color.argb, c.expected);
    }
    const TColor32 clipped(511, 0, 0, 256);
    EXPECT_EQ(clipped.GetAlpha(), 0);
    EXPECT_EQ(clipped.GetRed(), 255);
}

// Each channel is scaled by 255 and cut toward zero. So 0.5 gives 127.5 and then 0x7F, 0.999 gives
// 254.7 and then 0xFE, 0.004 gives 1.02 and then 1, and 0.0039 gives 0.99 and then 0.
TEST(TColor32, FromColorTruncates) {
    struct Case {
        TColor input;
        uint32_t expected;
    };
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF7F00u},
        {{0, 0, 0, 0}, 0x00000000u},
        {{1, 1, 1, 1}, 0xFFFFFFFFu},
        {{0.999f, 0.004f, 0.0039f, 0.5f}, 0x7FFE0100u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.input.r << "," << c.input.g << "," << c.input.b << "," << c.input.a);
        EXPECT_EQ(TColor32(c.input).argb, c.expected);
    }
}

TEST(TColor32, GettersAndSetters) {
    TColor32 c(0x11223344u);
    EXPECT_EQ(c.GetAlpha(), 0x11);
    EXPECT_EQ(c.GetRed(), 0x22);
    EXPECT_EQ(c.GetGreen(), 0x33);
    EXPECT_EQ(c.GetBlue(), 0x44);
    c.SetAlpha(0xAA);
    EXPECT_EQ(c.argb, 0xAA223344u);
    c.SetRed(0xBB);
    EXPECT_EQ(c.argb, 0xAABB3344u);
    c.SetGreen(0xCC);
    EXPECT_EQ(c.argb, 0xAABBCC44u);
    c.SetBlue(0xDD);
    EXPECT_EQ(c.argb, 0xAABBCCDDu);
    c.SetBlue(0);
    EXPECT_EQ(c.argb, 0xAABBCC00u);
}

// Each byte becomes byte/255, so an alpha of 128 gives 128/255, not 0.5, and that float colour
// differs.
TEST(TColor, DefaultAndFromColor32) {
    EXPECT_EQ(TColor(), TColor(0, 0, 0, 0));
    const TColor c(TColor32(0x80FF0033u));
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 51.0f / 255.0f);
    EXPECT_EQ(c.a, 128.0f / 255.0f);
    TColor bytes;
    bytes.SetBytes(255, 0, 51, 128);
    EXPECT_EQ(bytes, c);
    EXPECT_NE(bytes, TColor(1, 0, 0.2f, 0.5f));
}

// Using value and 255-value fills every channel with every byte from 0 to 255 across the loop.
TEST(TColor, RoundTripKeepsEveryByte) {
    for (int32_t value = 0; value < 256; ++value) {
        const TColor32 packed(value, 255 - value, value, 255 - value);
        ASSERT_EQ(TColor32(TColor(packed)), packed) << value;
    }
}
