/*
 * Checks conversion between UTF-8 KString and UTF-16 TWideBuffer both ways: round trips including
 * a byte order mark, surrogate pairs above the 16-bit range, and U+FFFD for malformed input.
 */
#include "engine/base/widebuffer.h"

#include <gtest/gtest.h>

#include <string>

using namespace KS50;

TEST(WideBuffer, RoundTripsEveryPlane) {
    const char* const texts[] = {"", "plain", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                                 "\xEF\xBB\xBF"
                                 "bom kept"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const TWideBuffer wide{KString(text)};
        EXPECT_STREQ(WideToKString(wide).CStr(), text);
    }
    const TWideBuffer emoji{KString("\xF0\x9F\x98\x80")};
    EXPECT_EQ(std::u16string(emoji.Get()), u"\U0001F600");
    // U+1F600 lies above 0xFFFF, so it takes a surrogate pair, two units.
    EXPECT_EQ(std::u16string(emoji.Get()).size(), 2u);
}

TEST(WideBuffer, BrokenInputBecomesReplacementCharacters) {
    const TWideBuffer stray{KString("a\x80"
                                    "b")};
    EXPECT_EQ(std::u16string(stray.Get()), u"a\uFFFDb");
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    // The lone high surrogate becomes EF BF BD, the UTF-8 form of U+FFFD.
    EXPECT_STREQ(WideToKString(lone).CStr(), "x\xEF\xBF\xBDy");
    EXPECT_STREQ(WideToKString(nullptr).CStr(), "");
}
