/*
 * Checks the C-string helpers: DupString returns a copy freed with delete[], TrimSpaces cuts only
 * space characters in place, NextToken walks a writable buffer one token at a time, and
 * SplitString replaces its list with the trimmed non-empty pieces.
 */
#include "game/support/stringhelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StringHelpersTest, DupStringCopies) {
    EXPECT_EQ(DupString(nullptr), nullptr);
    char original[] = "copy me";
    char* copy = DupString(original);
    // Changing the source after the call shows the copy has its own memory.
    original[0] = 'X';
    EXPECT_STREQ(copy, "copy me");
    delete[] copy;
}

TEST(StringHelpersTest, TrimSpacesTrimsOnlySpacesInPlace) {
    EXPECT_EQ(TrimSpaces(nullptr), nullptr);
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"  a b  ", "a b"}, {"\ta\r\n ", "\ta\r\n"}, {"   ", ""}, {"", ""}, {"x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string buffer = c.text;
        // Tabs, CR and LF survive; only ' ' is cut, and the result is read through the returned
        // pointer.
        EXPECT_STREQ(TrimSpaces(buffer.data()), c.expected);
    }
}

TEST(StringHelpersTest, NextTokenWalksTheTokens) {
    char text[] = "a,,bc";
    char* token = nullptr;
    // Each call ends one token at the separator, points token at it and returns where the next
    // begins; two separators in a row give an empty token.
    char* next = NextToken(text, &token, ',');
    EXPECT_STREQ(token, "a");
    next = NextToken(next, &token, ',');
    EXPECT_STREQ(token, "");
    next = NextToken(next, &token, ',');
    EXPECT_STREQ(token, "bc");
    // After the last token the returned pointer sits on the terminating NUL; only the call after
    // that returns null.
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(*next, '\0');
    EXPECT_EQ(NextToken(next, &token, ','), nullptr);
}

TEST(StringHelpersTest, SplitStringKeepsTrimmedNonEmptyPieces) {
    const struct {
        const char* text;
        char separator;
        std::vector<std::string> expected;
    } cases[] = {
        {" a , ,b ,", ',', {"a", "b"}},
        {"1.2.3", '.', {"1", "2", "3"}},
        {",,,", ',', {}},
        {"", ',', {}},
        {"one piece", ';', {"one piece"}},
        {"\ttab ;x", ';', {"\ttab", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts non-empty to show SplitString replaces rather than appends.
        std::vector<std::string> list{"stale"};
        EXPECT_EQ(SplitString(c.text, c.separator, list), static_cast<int>(c.expected.size()));
        EXPECT_EQ(list, c.expected);
    }
    std::vector<std::string> list{"stale"};
    // Null text gives 0 and still empties the list.
    EXPECT_EQ(SplitString(nullptr, ',', list), 0);
    EXPECT_TRUE(list.empty());
}
