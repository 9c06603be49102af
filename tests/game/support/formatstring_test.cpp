/*
 * Checks FormatString, a printf-style formatter that returns a std::string, on short texts, long
 * texts, texts needing several retries and texts over the length limit, and FormatThousands, which
 * groups digits with commas. The cut test opens the engine log in a temporary folder so it can
 * find the truncation message in logfile.txt.
 */
#include "game/support/formatstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/base/log.h"
#include "tests/support/tempfolder.h"

TEST(FormatStringTest, FormatsShortAndLongTextsWhole) {
    EXPECT_EQ(FormatString("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    EXPECT_EQ(FormatString("%s", ""), "");

    const std::string exactly160(160, 'a');
    // Texts of 160 and 200 characters must come back whole, not cut.
    EXPECT_EQ(FormatString("%s", exactly160.c_str()), exactly160);
    const std::string long200(200, 'b');
    EXPECT_EQ(FormatString("<%s>", long200.c_str()), "<" + long200 + ">");
}

TEST(FormatStringTest, RetriesFormatTheArgumentsAfresh) {
    // Every retry reads both arguments again from a copy of the list.
    const std::string first(150000, 'x');
    const std::string second(150000, 'y');
    // Two 150000-character strings plus a number need a large buffer, and both must be read
    // correctly on every attempt.
    const std::string text = FormatString("%s%s%d", first.c_str(), second.c_str(), 42);
    EXPECT_EQ(text, first + second + "42");
}

TEST(FormatStringTest, CutsBeyondAMillionCharactersAndLogsIt) {
    const testsupport::TempFolder folder;
    KS50::OpenLog(folder.Path().c_str());
    const std::string huge(1000005, 'z');
    const std::string text = FormatString("ab%s", huge.c_str());
    KS50::OpenLog(nullptr);

    // "ab" plus 1000005 characters makes 1000007, the length the log line reports; the result
    // keeps the first million characters.
    ASSERT_EQ(text.size(), 1000000u);
    EXPECT_EQ(text.substr(0, 3), "abz");
    EXPECT_NE(folder.Read("logfile.txt").find("text of 1000007 characters cut to 1000000"),
              std::string::npos);
}

TEST(FormatStringTest, GroupsThousands) {
    const struct {
        int32_t n;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {10000, "10,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {-5, ""},
        {INT_MIN, ""},
    };
    // Negative input, INT_MIN included, gives an empty string; values below 1000 get no comma.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(FormatThousands(c.n), c.expected);
    }
}
