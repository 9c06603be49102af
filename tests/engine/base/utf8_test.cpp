#include "engine/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace KS50;

TEST(Utf8, EncodesByRangeAndRefusesNonCharacters) {
    struct Case {
        int32_t codePoint;
        std::string bytes;
    };
    const Case cases[] = {
        {'a', "a"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xD800, "\xED\xA0\x80"}, // surrogates are encoded like any three-byte value
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xFEFF, ""},
        {0xFFFE, ""},
        {0xFFFF, ""},
        {0x110000, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoint);
        char out[4];
        const int32_t count = EncodeUtf8(c.codePoint, out);
        EXPECT_EQ(std::string(out, count), c.bytes);
    }
}

TEST(Utf8, DecodesAndRejectsBrokenSequences) {
    struct Case {
        const char* bytes;
        int32_t codePoint;
    };
    const Case cases[] = {
        {"", 0},
        {"A", 'A'},
        {"\xC3\xA9", 0xE9},
        {"\xF0\x9F\x98\x80", 0x1F600},
        {"\x80", 0}, // stray continuation byte
        {"\xBF", 0},
        {"\xC3"
         "A",
         0},             // lead byte followed by ASCII
        {"\xE2\x82", 0}, // truncated by the terminator
        {"\xC0\x80", 0}, // overlong forms are not rejected: this is U+0000
        {"\xC1\xBF", 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoint);
    }
}

TEST(Utf8, CountsByLeadByteAndStopsAtTerminator) {
    EXPECT_EQ(CountCodePoints("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4);
    EXPECT_EQ(CountCodePoints("a\x80"
                              "b"),
              3);                               // a stray byte is one code point
    EXPECT_EQ(CountCodePoints("a\xF0\x9F"), 2); // truncated sequence at the end
    EXPECT_EQ(BytesForCodePoints("a\xC3\xA9\xE2\x82\xAC", 2), 3);
    EXPECT_EQ(BytesForCodePoints("a\xC3\xA9", 10), 3);
    EXPECT_EQ(BytesForCodePoints("a\xE2\x82", 2), 3);
}
