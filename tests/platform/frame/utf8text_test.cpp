/*
 * Checks UTF-8 to UTF-16 conversion for every sequence length and for malformed input, where each
 * byte that cannot start or continue a valid sequence becomes one U+FFFD. Also checks that cutting
 * text to a limit counts characters, not bytes.
 */
#include "platform/frame/utf8text.h"

#include <gtest/gtest.h>

#include <string>

using platform::CutUtf8;
using platform::Utf8ToUtf16;

TEST(Utf8ToUtf16, EveryLengthAndMalformedBytes) {
    struct Case {
        std::string text;
        std::u16string units;
    };
    // Replacement happens per byte, not per broken sequence: a lead byte and one continuation cut
    // short give two U+FFFD, and overlong, surrogate or past-U+10FFFF forms give one for each of
    // their bytes.
    const Case cases[] = {
        {"", u""},
        {"aZ", u"aZ"},
        {"\xC3\xA9", u"\u00E9"},               // two bytes
        {"\xE2\x82\xAC", u"\u20AC"},           // three bytes
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"}, // four bytes: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"}, // the last code point
        {"\x80"
         "a",
         u"\uFFFD"
         "a"}, // stray continuation byte
        {"\xE2\x82"
         "a",
         u"\uFFFD\uFFFD"
         "a"},                                             // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},           // truncated at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8ToUtf16(c.text), c.units);
    }
}

TEST(CutUtf8, CountsCharactersNotBytes) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::string euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    // With limit 3, "a", the euro sign and the smile count as three characters of 1, 3 and 4
    // bytes, so eight bytes are kept; a character is never split.
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {"a" + euro + smile + "b", 3, "a" + euro + smile},
        {"a" + euro + smile + "b", 2, "a" + euro},
        {euro + euro, 1, euro},
        {"\x80"
         "ab",
         2,
         "\x80"
         "a"}, // a malformed byte counts as one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.limit));
        EXPECT_EQ(CutUtf8(c.text, c.limit), c.expected);
    }
}
