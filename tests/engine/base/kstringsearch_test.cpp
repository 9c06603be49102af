/*
 * Table-driven tests for KString searching, replacing, set scanning and comparing, with flags
 * combined as bit masks. Results are code-point indexes, and -1 means not found. kDefaultStart
 * lets each method pick its own start, so a backwards search starts from the end. Each table row
 * carries its inputs and expected result, and SCOPED_TRACE names the failing row.
 */
#include "engine/base/kstring.h"

#include <gtest/gtest.h>

using namespace KS50;

namespace {
// Short aliases for the flag bits keep each case table row on one line.
constexpr uint32_t kIgnoreCase = KStringFlags::IgnoreCase;
constexpr uint32_t kAll = KStringFlags::All;
constexpr uint32_t kBackwards = KStringFlags::Backwards;
constexpr uint32_t kIndexAfter = KStringFlags::IndexAfter;
constexpr uint32_t kAnchored = KStringFlags::Anchored;
constexpr int32_t kDefault = KString::kDefaultStart;
} // namespace

TEST(KStringSearch, FindChar) {
    struct Case {
        const char* text;
        int32_t codePoint;
        uint32_t flags;
        int32_t start;
        int32_t expected;
    };
    // Backwards finds the last match, and IndexAfter returns the index just past it, turning 3
    // into 4. Anchored matches only at the start itself, so start 0 fails and start 1 finds 1.
    // Start -2 means index 3, start 5 finds nothing, a backwards start of 99 is clamped, and a
    // backwards start of 2 finds the dot at 1.
    const Case cases[] = {
        {"a.b.c", '.', 0, kDefault, 1},
        {"a.b.c", '.', kBackwards, kDefault, 3},
        {"a.b.c", '.', kBackwards | kIndexAfter, kDefault, 4},
        {"a.b.c", '.', kAnchored, 0, -1},
        {"a.b.c", '.', kAnchored, 1, 1},
        {"a.b.c", '.', 0, 2, 3},
        {"a.b.c", '.', 0, -2, 3},
        {"a.b.c", '.', 0, 5, -1},
        {"a.b.c", '.', kBackwards, 99, 3},
        {"a.b.c", '.', kBackwards, 2, 1},
        {"ABC", 'b', kIgnoreCase, kDefault, 1},
        {"ABC", 'B', kIgnoreCase, kDefault, 1},
        {"ABC", 'b', 0, kDefault, -1},
        {"x\xC3\xA9y", 0xE9, 0, kDefault, 1},
        {"", 'a', 0, kDefault, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " flags " << c.flags << " start " << c.start);
        EXPECT_EQ(KString(c.text).FindChar(c.codePoint, c.flags, c.start), c.expected);
    }
}

TEST(KStringSearch, Find) {
    struct Case {
        const char* text;
        const char* needle;
        uint32_t flags;
        int32_t start;
        int32_t expected;
    };
    // IndexAfter turns the match of "LL" at 2 into 4. Backwards on "abab" takes the match at 2. An
    // empty needle matches at the given start. The last multibyte case returns index 2, not byte
    // offset 4. In the ignore-case case with multibyte text, only the ASCII 'T' and 't' differ in
    // case.
    const Case cases[] = {
        {"Hello", "LL", kIgnoreCase, kDefault, 2},
        {"Hello", "LL", 0, kDefault, -1},
        {"Hello", "LL", kIgnoreCase | kIndexAfter, kDefault, 4},
        {"abcd", "cd", kBackwards, kDefault, 2},
        {"abab", "ab", kBackwards, kDefault, 2},
        {"abab", "ab", 0, 1, 2},
        {"abab", "ab", kAnchored, 1, -1},
        {"abab", "abc", 0, kDefault, -1},
        {"ab", "", 0, 1, 1},
        {"\xE2\x82\xAC"
         "x\xE2\x82\xAC"
         "y",
         "\xE2\x82\xAC"
         "y",
         0, kDefault, 2},
        {"\xC3\x89T\xC3\x89", "\xC3\x89t", kIgnoreCase, kDefault, 0},
        {"", "a", 0, kDefault, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.needle << " flags " << c.flags);
        EXPECT_EQ(KString(c.text).Find(c.needle, c.flags, c.start), c.expected);
    }
}

TEST(KStringSearch, Replace) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        uint32_t flags;
        const char* expected;
    };
    // Without All, only the first match is replaced, or the last with Backwards. Replacement text
    // that contains the search text is not searched again, so "aXa" becomes "aaXaa" in both
    // directions. An empty search text changes nothing.
    const Case cases[] = {
        {"100%% and 5%%", "%%", "%", kAll, "100% and 5%"},
        {"a\\b\\c", "\\", "/", kAll, "a/b/c"},
        {"a\\b\\c", "\\", "/", 0, "a/b\\c"},
        {"aXa", "a", "aa", kAll, "aaXaa"},
        {"aXa", "a", "aa", kAll | kBackwards, "aaXaa"},
        {"aXa", "a", "b", kBackwards, "aXb"},
        {"Path\\TO\\x", "to", "from", kAll | kIgnoreCase, "Path\\from\\x"},
        {"\xC3\xA9-\xC3\xA9", "\xC3\xA9", "\xE2\x82\xAC\xE2\x82\xAC", kAll,
         "\xE2\x82\xAC\xE2\x82\xAC-\xE2\x82\xAC\xE2\x82\xAC"},
        {"abc", "", "x", kAll, "abc"},
        {"", "a", "b", kAll, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << ": " << c.find << " -> " << c.replacement);
        KString s(c.text);
        s.Replace(c.find, c.replacement, c.flags);
        EXPECT_STREQ(s.CStr(), c.expected);
        // The cached count after the edit must equal a fresh count of the expected text.
        EXPECT_EQ(s.Length(), KString(c.expected).Length());
    }
}

TEST(KStringSearch, ReplaceKeepsCountsAndCopiesApart) {
    KString original("x.y.z");
    KString edited(original);
    EXPECT_EQ(edited.Length(), 5);
    // Each dot becomes a three-byte code point, so Length stays 5 while ByteLength grows from 5 to
    // 9. The copy made before the edit keeps the old text.
    edited.Replace(".", "\xE2\x82\xAC", kAll);
    EXPECT_STREQ(original.CStr(), "x.y.z");
    EXPECT_EQ(edited.Length(), 5);
    EXPECT_EQ(edited.ByteLength(), 9);
    EXPECT_EQ(edited.At(3), 0x20AC);
    EXPECT_EQ(edited.At(4), 'z');
}

TEST(KStringSearch, ScanSetAndFindFirstOf) {
    const KString letters("cdieEfgGosuxXpn");
    // ScanSet finds the first code point in the set, or with true the first one not in it. Both
    // give 6, the 'f' in "%-10.3f".
    EXPECT_EQ(KString("%-10.3f").ScanSet(letters, 0, false), 6);
    EXPECT_EQ(KString("%-10.3f").ScanSet(KString("%-0123456789."), 0, true), 6);
    EXPECT_EQ(KString("abc").ScanSet(KString("xyz"), 0, false), -1);
    // The set holds a three-byte code point, and the match is found at code-point index 1.
    EXPECT_EQ(KString("a\xE2\x82\xAC"
                      "b")
                  .ScanSet(KString("\xE2\x82\xAC"), 0, false),
              1);
    // FindFirstOf starts at the given index: from 2 in "%s %d" it passes the 's' at 1 and finds
    // 'd' at 4, and -1 starts at the last code point. An empty set or an empty string gives -1.
    EXPECT_EQ(KString("%s %d").FindFirstOf(letters, 2), 4);
    EXPECT_EQ(KString("%s").FindFirstOf(letters, 2), -1);
    EXPECT_EQ(KString("%s").FindFirstOf(KString(), 0), -1);
    EXPECT_EQ(KString().FindFirstOf(letters, 0), -1);
    EXPECT_EQ(KString("xs").FindFirstOf(letters, -1), 1);
}

TEST(KStringSearch, CompareWithoutLocaleModule) {
    struct Case {
        KString a, b;
        uint32_t flags;
        int32_t sign;
    };
    // Only the sign of Compare is checked. A default string and an empty one compare equal, a
    // prefix sorts first, and bytes compare unsigned, so 0xC3 sorts after 'z'. IgnoreCase makes
    // "ABC" equal "abc".
    const Case cases[] = {
        {KString(), KString(""), 0, 0},
        {KString(""), KString("a"), 0, -1},
        {KString(), KString("a"), 0, -1},
        {KString("a"), KString(), 0, 1},
        {KString("abc"), KString("abc"), 0, 0},
        {KString("abc"), KString("abd"), 0, -1},
        {KString("abc"), KString("ab"), 0, 1},
        {KString("ABC"), KString("abc"), kIgnoreCase, 0},
        {KString("ABC"), KString("abc"), 0, -1},
        {KString("\xC3\xA9"), KString("z"), 0, 1}, // unsigned bytes
        // A byte difference beyond one signed byte keeps its sign.
        {KString("\xFF"), KString("A"), kIgnoreCase, 1},
        {KString("A"), KString("\xFF"), kIgnoreCase, -1},
        {KString("\x01"), KString("\xC1"), kIgnoreCase, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.CStr() << " vs " << c.b.CStr());
        const int32_t result = c.a.Compare(c.b, c.flags);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
    // == is case-sensitive, and < orders the same way Compare does.
    EXPECT_TRUE(KString("abc") == KString("abc"));
    EXPECT_FALSE(KString("abc") == KString("ABC"));
    EXPECT_TRUE(KString("abc") < KString("abd"));
    EXPECT_FALSE(KString("b") < KString("a"));
}
