/*
 * Exercises KString, a UTF-8 string whose object is nothing but a pointer to a KStringBuffer that
 * copies share. Indexes given to At, Mid, Erase and Insert count code points, not bytes, and
 * negative indexes count back from the end. Out-of-range values are clamped or give 0 or empty.
 * The cases check counting, edits on copies, appending a string to itself and reads of a shared
 * buffer from other threads. BufferOf reads the buffer pointer straight out of the object, so the
 * last test can look at the buffer's position cache and owner thread.
 */
#include "engine/base/kstring.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/thread.h"

using namespace KS50;

namespace {
// BufferOf depends on this: reading a KString as its buffer pointer only works while the object
// holds nothing else.
static_assert(sizeof(KString) == sizeof(KStringBuffer*), "a KString is its buffer pointer");

const KStringBuffer* BufferOf(const KString& s) {
    // This reads the object's own bytes as a pointer, so it sees the buffer that copies actually
    // share.
    return reinterpret_cast<const KStringBuffer* const&>(s);
}

// a, é, € and U+1F600: 1 + 2 + 3 + 4 bytes.
const char* const kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
} // namespace

TEST(KString, EmptyFormsAreEquivalent) {
    const KString fromNull(static_cast<const char*>(nullptr));
    const KString byDefault;
    for (const KString* s : {&fromNull, &byDefault}) {
        EXPECT_EQ(s->Length(), 0);
        EXPECT_EQ(s->ByteLength(), 0);
        EXPECT_STREQ(s->CStr(), "");
        EXPECT_TRUE(*s == KString(""));
        EXPECT_EQ(s->Compare(KString("")), 0);
    }
    EXPECT_TRUE(fromNull == byDefault);
}

// A refused code point (0xFEFF, 0x110000, 0xFFFE and 0 here) adds no bytes, whether it is passed
// to the constructor or appended. An accepted one such as 0x20AC becomes its three bytes.
TEST(KString, RefusedCodePointsLeaveNothing) {
    EXPECT_TRUE(KString(0xFEFF).IsEmpty());
    EXPECT_TRUE(KString(0x110000).IsEmpty());
    KString s("ab");
    // AppendCodePoint returns the string, so calls chain even when both are refused.
    s.AppendCodePoint(0xFFFE).AppendCodePoint(0);
    EXPECT_STREQ(s.CStr(), "ab");
    EXPECT_EQ(s.Length(), 2);
    EXPECT_EQ(KString(0x20AC).Length(), 1);
    EXPECT_STREQ(KString(0x20AC).CStr(), "\xE2\x82\xAC");
}

TEST(KString, IndexesCountCodePoints) {
    const KString s(kMixed);
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(s.ByteLength(), 10);
    EXPECT_FALSE(s.IsAscii());
    EXPECT_TRUE(KString("plain").IsAscii());
    struct Case {
        int32_t index;
        int32_t codePoint;
    };
    // Indexes at or past Length give 0. Negative indexes count from the end and clamp to the first
    // code point: -1 is the last, and both -4 and -10 give 'a'.
    const Case cases[] = {{0, 'a'}, {1, 0xE9},     {2, 0x20AC}, {3, 0x1F600}, {4, 0},
                          {100, 0}, {-1, 0x1F600}, {-4, 'a'},   {-10, 'a'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(s.At(c.index), c.codePoint);
    }
    // Start and count are both code points, so Mid(1, 2) takes bytes 1 to 5, which hold 0xE9 and
    // 0x20AC.
    const KString mid = s.Mid(1, 2);
    EXPECT_STREQ(mid.CStr(), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(mid.Length(), 2);
    EXPECT_EQ(KString("abc").At(3), 0);
    EXPECT_EQ(KString("abc").At(-10), 'a');
}

TEST(KString, IndexWalkAgreesWithDecodingFromStart) {
    // Walk forwards, backwards and jump around: the position cache must agree
    // with a fresh walk from the start every time.
    std::string text;
    // Every third character is the three-byte 0x20AC, so byte offsets drift away from indexes, and
    // a stale cached position shows up as a wrong code point.
    for (int i = 0; i < 50; ++i)
        text += i % 3 ? "x" : "\xE2\x82\xAC";
    const KString s(text.c_str());
    // The order steps by one in both directions, makes long jumps forwards and back, and finally
    // returns to 49 after visiting 0.
    const int32_t order[] = {10, 11, 49, 48, 30, 29, 2, 25, 5, 1, 40, 0, 49};
    for (int32_t index : order) {
        SCOPED_TRACE(index);
        EXPECT_EQ(s.At(index), index % 3 ? 'x' : 0x20AC);
    }
}

TEST(KString, StrayContinuationBytesStayOneCodePointEach) {
    // Continuation bytes with no lead byte each count as one code point, which At reads as 0. The
    // text is a, two strays, b, 0xE9, c: six code points in seven bytes.
    const KString s("a\x80\x80"
                    "b\xC3\xA9"
                    "c");
    EXPECT_EQ(s.Length(), 6);
    EXPECT_EQ(s.At(1), 0);
    EXPECT_EQ(s.At(3), 'b');
    EXPECT_EQ(s.At(5), 'c');
    EXPECT_EQ(s.At(2), 0); // walking back over stray bytes must not lose its place
    EXPECT_EQ(s.At(3), 'b');
    EXPECT_EQ(s.At(4), 0xE9);
    // Mid(3, 2) begins at byte 3, which shows that the stray bytes moved no later index.
    EXPECT_STREQ(s.Mid(3, 2).CStr(), "b\xC3\xA9");
}

TEST(KString, MidAndEraseEdges) {
    struct MidCase {
        int32_t start, count;
        const char* expected;
    };
    // A negative start counts from the end and a count of -1 runs to the end, so (-2, -1) gives
    // "ef" and (5, -1) gives "f". A start at Length, a zero count or (1, -2) gives empty. A start
    // of -9 clamps to 0.
    const MidCase mids[] = {
        {-2, -1, "ef"}, {10, 1, ""},   {2, 100, "cdef"}, {0, 0, ""},
        {1, -2, ""},    {-9, 2, "ab"}, {5, -1, "f"},     {6, -1, ""},
    };
    for (const MidCase& c : mids) {
        SCOPED_TRACE(testing::Message() << "Mid(" << c.start << ", " << c.count << ")");
        EXPECT_STREQ(KString("abcdef").Mid(c.start, c.count).CStr(), c.expected);
    }
    struct EraseCase {
        int32_t start, count;
        const char* expected;
        int32_t length;
    };
    // Erase clamps the same way: (-3, -1) drops the last three, (-10, 2) removes the first two,
    // and a start at Length or a zero count changes nothing. Each case checks that Length and
    // ByteLength stay in step with the text.
    const EraseCase erases[] = {
        {-3, -1, "abc", 3},  {-10, 2, "cdef", 4}, {1, 2, "adef", 4}, {6, 1, "abcdef", 6},
        {2, 0, "abcdef", 6}, {4, 100, "abcd", 4}, {0, -5, "", 0},
    };
    for (const EraseCase& c : erases) {
        SCOPED_TRACE(testing::Message() << "Erase(" << c.start << ", " << c.count << ")");
        KString s("abcdef");
        s.Erase(c.start, c.count);
        EXPECT_STREQ(s.CStr(), c.expected);
        EXPECT_EQ(s.Length(), c.length);
        EXPECT_EQ(s.ByteLength(), static_cast<int32_t>(std::string(c.expected).size()));
    }
}

TEST(KString, InsertEdges) {
    struct Case {
        int32_t index;
        const char* expected;
    };
    // Insert clamps its index to 0..Length and reads negatives from the end, so 9 appends, -9
    // prepends and -1 inserts before the last code point.
    const Case cases[] = {{0, "xab"}, {1, "axb"}, {2, "abx"}, {9, "abx"}, {-1, "axb"}, {-9, "xab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        KString s("ab");
        s.Insert(c.index, "x");
        EXPECT_STREQ(s.CStr(), c.expected);
        EXPECT_EQ(s.Length(), 3);
    }
    // An empty string takes any index as 0. Inserting empty text leaves the string as it was.
    KString empty;
    empty.Insert(3, "x");
    EXPECT_STREQ(empty.CStr(), "x");
    KString unchanged("ab");
    unchanged.Insert(1, "");
    EXPECT_STREQ(unchanged.CStr(), "ab");
}

TEST(KString, UncountedInsertKeepsLengthRight) {
    KString s("\xC3\xA9\xC3\xA9"); // counted on demand
    EXPECT_EQ(s.Length(), 2);
    KString uncounted("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"); // count not known yet
    // Inserting text whose code-point count is not known yet must still give 2 + 3 = 5, and At on
    // both sides of the inserted text confirms that it landed at index 1.
    s.Insert(1, uncounted);
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(s.At(4), 0xE9);
    EXPECT_EQ(s.At(1), 0x20AC);
}

// Append, ToLower and Erase on a copy that shares a buffer must each leave the other holder's text
// alone.
TEST(KString, EditsNeverReachOtherCopies) {
    const KString original("abc");
    KString copy(original);
    copy += KString("def");
    // lowered and shared start out on one buffer, and only shared is lowered.
    KString lowered(KString("ABC"));
    KString shared(lowered);
    shared.ToLower();
    KString erased(original);
    erased.Erase(0, 1);
    EXPECT_STREQ(original.CStr(), "abc");
    EXPECT_STREQ(copy.CStr(), "abcdef");
    EXPECT_STREQ(lowered.CStr(), "ABC");
    EXPECT_STREQ(shared.CStr(), "abc");
    EXPECT_STREQ(erased.CStr(), "bc");
}

TEST(KString, AppendingToItself) {
    KString s("ab");
    // s += s doubles the string from 2 to 4 and then to 8 code points. Insert(1, s) then puts all
    // eight after the first 'a', giving 16.
    s += s;
    s += s;
    EXPECT_STREQ(s.CStr(), "abababab");
    EXPECT_EQ(s.Length(), 8);
    s.Insert(1, s);
    EXPECT_STREQ(s.CStr(), "aababababbababab");
    // Bytes taken from the string's own buffer stay readable while it grows.
    KString own("abcdef");
    // Each pass appends 3 bytes read from the string's own storage at byte 1. Because the prefix
    // never changes, they are "bcd" every time, even though the buffer may move during the append.
    for (int i = 0; i < 6; ++i)
        own.Append(own.CStr() + 1, 3);
    EXPECT_STREQ(own.CStr(), "abcdefbcdbcdbcdbcdbcdbcd");
}

// Appends leave spare room in the buffer; copies taken along the way must not see later appends.
TEST(KString, AppendsInALoopKeepTextCountsAndEarlierCopies) {
    KString built;
    std::string expected;
    std::vector<std::pair<KString, std::string>> snapshots;
    // Each group of three steps adds 3 + 2 + 1 code points, so 100 groups give the 600 checked
    // below.
    for (int i = 0; i < 300; ++i) {
        switch (i % 3) {
        case 0:
            built += KString("ab\xC3\xA9");
            expected += "ab\xC3\xA9";
            break;
        case 1:
            built.Append("xyz", 2);
            expected += "xy";
            break;
        default:
            built.AppendCodePoint(0x20AC);
            expected += "\xE2\x82\xAC";
            break;
        }
        // Steps 0, 50 and so on up to 250 each keep a copy, six in all. Later appends must not
        // show through in any of them.
        if (i % 50 == 0) snapshots.emplace_back(built, expected);
    }
    EXPECT_EQ(std::string(built.CStr()), expected);
    EXPECT_EQ(built.ByteLength(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(built.Length(), 100 * 3 + 100 * 2 + 100);
    // Step 299 is a case-2 step, so the last code point is 0x20AC.
    EXPECT_EQ(built.At(-1), 0x20AC);
    for (const auto& [copy, text] : snapshots)
        EXPECT_EQ(std::string(copy.CStr()), text);
}

TEST(KString, ConcatenationAndCounts) {
    // kMixed holds 4 code points in 10 bytes, so adding "xyz" gives 7 code points and 13 bytes.
    const KString joined = KString(kMixed) + KString("xyz");
    EXPECT_EQ(joined.Length(), 7);
    EXPECT_EQ(joined.ByteLength(), 13);
    EXPECT_EQ(joined.At(-1), 'z');
    // An integer added to a KString is appended as a code point.
    const KString withCodePoint = KString("a") + 0xE9;
    EXPECT_STREQ(withCodePoint.CStr(), "a\xC3\xA9");
    EXPECT_STREQ((KString() + KString()).CStr(), "");
    KString lower("MiXeD \xC3\x89");
    // ToLower changes only ASCII letters, and the two-byte sequence keeps its bytes.
    lower.ToLower();
    EXPECT_STREQ(lower.CStr(), "mixed \xC3\x89");
}

TEST(KString, NumbersFromAnIndex) {
    // The argument is the code-point index where parsing starts: 2 reads "12", -1 reads the last
    // digit, and Length gives 0. After a three-byte code point, index 1 is byte 3.
    EXPECT_EQ(KString("ab12").ToInt(2), 12);
    EXPECT_EQ(KString("ab12").ToInt(-1), 2);
    EXPECT_EQ(KString("ab12").ToInt(4), 0);
    EXPECT_EQ(KString("-42x").ToInt(), -42);
    EXPECT_EQ(KString("\xE2\x82\xAC"
                      "7")
                  .ToInt(1),
              7);
    // ToULong takes a radix after the start index.
    EXPECT_EQ(KString("ff").ToULong(0, 16), 255u);
    EXPECT_FLOAT_EQ(KString("x2.5").ToFloat(1), 2.5f);
    EXPECT_EQ(KString().ToFloat(0), 0.0f);
    EXPECT_EQ(KString("").ToInt(0), 0);
    EXPECT_FLOAT_EQ(StrToFloat("0.25"), 0.25f);
}

TEST(KString, AsciiHelpers) {
    EXPECT_EQ(LowerAscii('Q'), 'q');
    EXPECT_EQ(LowerAscii('q'), 'q');
    EXPECT_EQ(LowerAscii('5'), '5');
    // A value outside ASCII gives 0 rather than coming back unchanged.
    EXPECT_EQ(LowerAscii(0xC9), 0);
    EXPECT_TRUE(IsDigitAscii('0'));
    EXPECT_TRUE(IsDigitAscii('9'));
    EXPECT_FALSE(IsDigitAscii('a'));
    EXPECT_FALSE(IsDigitAscii(0x660)); // Arabic-Indic zero is not an ASCII digit
}

// The owner thread moves the position cache with At(701). Four readers then index, slice and parse
// their own copies. The test checks their answers, and checks that cachedIndex and the buffer
// pointer are just as the owner left them.
TEST(KString, OtherThreadsReadSharedBufferWithoutTouchingIt) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += i % 2 ? "b" : "\xC3\xA9";
    const KString shared(text.c_str());
    ASSERT_EQ(shared.At(701), 'b'); // the owner moves the cache in place
    const KStringBuffer* before = BufferOf(shared);
    const uint32_t cachedIndex = before->cachedIndex;
    const int32_t ownerThread = before->ownerThread;

    std::vector<std::thread> readers;
    std::vector<int> faults(4, 0);
    for (int t = 0; t < 4; ++t) {
        // Each reader captures its own KString by value, so the readers share the buffer but not
        // the object.
        readers.emplace_back([&, t, copy = shared] {
            // The test only means something if every reader runs on a thread other than the owner.
            ASSERT_NE(NumberThread(), ownerThread);
            for (int i = 0; i < 2000; i += 7)
                if (copy.At(i) != (i % 2 ? 'b' : 0xE9)) ++faults[t];
            if (copy.Mid(3, 2) != KString("b\xC3\xA9")) ++faults[t];
            // Index 1 is 'b', which is not a digit, so ToInt gives 0.
            if (copy.ToInt(1) != 0) ++faults[t];
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(faults[t], 0) << "reader " << t;
    // An unchanged cachedIndex shows that no reader moved the owner's cache.
    EXPECT_EQ(before->cachedIndex, cachedIndex);
    EXPECT_EQ(BufferOf(shared), before);
}
