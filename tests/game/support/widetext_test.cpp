/*
 * Checks the text conversions: ToWide maps each byte to the code unit of the same value, NUL
 * included, ToNarrow encodes UTF-16 as UTF-8 and gives an empty string for an unpaired surrogate,
 * and WUpper raises only a to z.
 */
#include "game/support/widetext.h"

#include <gtest/gtest.h>

#include <string>

TEST(WideTextTest, ToWideMapsEachByteToItsValue) {
    EXPECT_EQ(ToWide("a\xE9\xFF"), (std::u16string{u'a', 0xE9, 0xFF}));
    EXPECT_EQ(ToWide(std::string("a\0b", 3)), (std::u16string{u'a', 0, u'b'}));
    EXPECT_EQ(ToWide(""), u"");
}

TEST(WideTextTest, ToNarrowGivesUtf8) {
    EXPECT_EQ(ToNarrow(u"abc"), "abc");
    EXPECT_EQ(ToNarrow(u"\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(ToNarrow(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToNarrow(std::u16string{u'a', 0xD800}), "");
    EXPECT_EQ(ToNarrow(std::u16string{0xDC00, u'a'}), "");
    const std::u16string longText(20000, u'\u00e9');
    EXPECT_EQ(ToNarrow(longText).size(), 40000u);
}

TEST(WideTextTest, WUpperChangesOnlyAsciiLetters) {
    EXPECT_EQ(WUpper(u"abz AZ 09 \u00e9\u00ff{`"), u"ABZ AZ 09 \u00e9\u00ff{`");
}
