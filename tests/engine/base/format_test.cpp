/*
 * Checks Format, which fills a printf-like pattern from one or two arguments of any type, and
 * KString::Printf. Conversions without a number take the arguments in turn and wrap back to the
 * first. A one-digit "%N%" picks an argument by position, and an out-of-range digit wraps too, so
 * "%3%" with two arguments gives "a". Each argument is printed by the conversion letter, not by
 * its own type. Value texts, percent escaping, long results and Windows length prefixes are
 * checked as well.
 */
#include "engine/base/format.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <string>

using namespace KS50;

// The single argument fills every conversion: 42 gives "   42", then "42  ", then '*' under %c. An
// int under "%08.3f" prints as a float. A lone trailing '%' stays literal.
TEST(Format, OneArgument) {
    EXPECT_STREQ(Format("%d%%", 50).CStr(), "50%");
    EXPECT_STREQ(Format("50%", 7).CStr(), "50%");
    EXPECT_STREQ(Format("%5d|%-4s|%c", 42).CStr(), "   42|42  |*");
    EXPECT_STREQ(Format("%s and %s", "x").CStr(), "x and x");
    EXPECT_STREQ(Format("no conversions %% here", 1).CStr(), "no conversions % here");
    EXPECT_STREQ(Format("trailing %", 1).CStr(), "trailing %");
    EXPECT_STREQ(Format("%ws!", "wide").CStr(), "wide!");
    EXPECT_STREQ(Format("%08.3f", 2).CStr(), "0002.000");
}

TEST(Format, PositionalAndAutomaticNumbers) {
    EXPECT_STREQ(Format("%2%-%1%", "a", "b").CStr(), "b-a");
    EXPECT_STREQ(Format("%1% %2%", "a", "b").CStr(), "a b");
    EXPECT_STREQ(Format("%s/%s/%s", "a", "b").CStr(), "a/b/a");
    EXPECT_STREQ(Format("%3%", "a", "b").CStr(), "a");
    // "%12%" has two digits, so it is not positional and prints unchanged.
    EXPECT_STREQ(Format("%12%", 7).CStr(), "%12%"); // only one digit is positional
    EXPECT_STREQ(Format("%1%%1%", 7).CStr(), "77");
}

// Worked rows: a bool prints 'T' or 'F' under %c and "[true]" under %s. Text under %d reads its
// leading digits, so "12abc" gives 12. For UTF-8 "été", %c takes the whole two-byte 'é'. In
// "%5.2s", width and precision count bytes, so the two bytes of 'é' are padded by three spaces. A
// null pointer gives '#' under %c. 0xFEFF under %c gives nothing, and %n prints nothing.
TEST(Format, EachArgumentTypeUnderEachKind) {
    struct Case {
        const char* format;
        KString result;
        const char* expected;
    };
    const KString text("12abc");
    const Case cases[] = {
        {"%c|%d|%.1f|%s", Format("%c|%d|%.1f|%s", 65), "A|65|65.0|65"},
        {"%c|%u|%s", Format("%c|%u|%s", 66u), "B|66|66"},
        {"%u|%s", Format("%u|%s", 4000000000u), "4000000000|4000000000"},
        {"%d|%s", Format("%d|%s", -5L), "-5|-5"},
        {"%x|%s", Format("%x|%s", 0x1234567890ul), "1234567890|78187493520"},
        {"%c|%d|%.1f|%s", Format("%c|%d|%.1f|%s", true), "T|1|1.0|[true]"},
        {"%c%s", Format("%c%s", false), "F[false]"},
        {"%c|%s|%5.2s", Format("%c|%s|%5.2s", "\xC3\xA9t\xC3\xA9"),
         "\xC3\xA9|\xC3\xA9t\xC3\xA9|   \xC3\xA9"},
        {"%c|%d|%.1f|%s", Format("%c|%d|%.1f|%s", text), "1|12|12.0|12abc"},
        {"%c", Format("%c", static_cast<const void*>(nullptr)), "#"},
        {"%s", Format("%s", static_cast<const void*>(nullptr)), "[null]"},
        {"%Lf|%lf", Format("%Lf|%lf", 3), "3.000000|3.000000"},
        {"%c", Format("%c", 0xFEFF), ""},
        {"%n", Format("a%nb", 1), "ab"},
        {"%*d", Format("[%*d]", 5), "[5]"},
        {"%I64d", Format("%I64d", -7L), "-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(c.result.CStr(), c.expected);
    }
}

// %d cuts floats toward zero, 2.9 to 2 and -2.9 to -2, and clamps 3e10 to the int maximum. %c
// takes the integer part as a character. %s uses six decimals, and "%5ws" adds no padding because
// the text is already longer than five.
TEST(Format, FloatUnderEachKind) {
    const struct {
        const char* format;
        float value;
        const char* expected;
    } cases[] = {
        {"%5.2f", 59.5f, "59.50"},    {"%9.1f", 0.0f, "      0.0"}, {"%d", 2.9f, "2"},
        {"%d", -2.9f, "-2"},          {"%c", 65.7f, "A"},           {"%s", 1.5f, "1.500000"},
        {"%5ws|", 1.0f, "1.000000|"}, {"%d", 3.0e10f, "2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(Format(c.format, c.value).CStr(), c.expected);
    }
}

// Pointers print as hex of their full integer width. A char pointer under %x prints its address,
// not its text.
TEST(Format, AddressesPrintFullWidth) {
    int object = 0;
    const void* pointer = &object;
    char expected[64];
    std::snprintf(expected, sizeof expected, "[%" PRIxPTR "]",
                  reinterpret_cast<uintptr_t>(pointer));
    EXPECT_STREQ(ToKString(pointer).CStr(), expected);
    EXPECT_STREQ(Format("%s", pointer).CStr(), expected);
    std::snprintf(expected, sizeof expected, "%" PRIxPTR, reinterpret_cast<uintptr_t>(pointer));
    EXPECT_STREQ(Format("%x", pointer).CStr(), expected);
    const char* name = "name";
    std::snprintf(expected, sizeof expected, "%" PRIxPTR, reinterpret_cast<uintptr_t>(name));
    EXPECT_STREQ(Format("%x", name).CStr(), expected);
}

TEST(Format, ValueTexts) {
    EXPECT_STREQ(ToKString(-12).CStr(), "-12");
    EXPECT_STREQ(ToKString(4000000000u).CStr(), "4000000000");
    EXPECT_STREQ(ToString(-9000000000L).CStr(), "-9000000000");
    EXPECT_STREQ(ToString(18000000000ul).CStr(), "18000000000");
    EXPECT_STREQ(ToString(true).CStr(), "[true]");
    EXPECT_STREQ(ToKString(static_cast<const void*>(nullptr)).CStr(), "[null]");
}

// EscapePercent doubles every '%', so formatting the result with any arguments gives back the
// original text.
TEST(Format, EscapedTextSurvivesFormatting) {
    const KString escaped = EscapePercent("50% off");
    EXPECT_STREQ(escaped.CStr(), "50%% off");
    EXPECT_STREQ(Format(escaped, 1).CStr(), "50% off");
    EXPECT_STREQ(Format(escaped, "a", "b").CStr(), "50% off");
    EXPECT_STREQ(EscapePercent("%%").CStr(), "%%%%");
}

// The sizes sit just below, at and above 4096, and each result must come out whole. For this ASCII
// text, Length equals ByteLength.
TEST(Printf, LongResultsComeOutWhole) {
    for (size_t size : {4095u, 4096u, 4097u, 10000u}) {
        SCOPED_TRACE(size);
        const std::string body(size - 2, 'x');
        const KString result = KString::Printf("<%s>", body.c_str());
        EXPECT_EQ(result.ByteLength(), static_cast<int32_t>(size));
        EXPECT_EQ(std::string(result.CStr()), "<" + body + ">");
        EXPECT_EQ(result.Length(), static_cast<int32_t>(size));
    }
    const std::string wide(5000, 'y');
    EXPECT_EQ(Format("%s!", wide.c_str()).ByteLength(), 5001);
}

TEST(Printf, WindowsFormsAreTranslated) {
    EXPECT_STREQ(KString::Printf("%I64d|%I64u", -5LL, 18000000000ULL).CStr(), "-5|18000000000");
    EXPECT_STREQ(KString::Printf("%I32d|%Iu", 7, static_cast<size_t>(9)).CStr(), "7|9");
    EXPECT_STREQ(KString::Printf("%ws|%-5ws|", "wide", "w").CStr(), "wide|w    |");
    EXPECT_STREQ(KString::Printf("Iw %d%%", 3).CStr(), "Iw 3%");
}
