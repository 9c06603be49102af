/*
 * Checks DescParserW, which turns descriptor text into statements, each a list whose first item
 * must be a word. RecordingParser records every statement through FormatValue and every reported
 * message. Its Parse hands raw bytes to ParseBytes, so the tests cover encodings, comments,
 * quoting, nesting and errors. ResolvingParser stores a value through one statement and reads
 * words and integers out of later ones, so a define made in one Parse is used in the next.
 */
#include "game/presentation/descparser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/support/widetext.h"

namespace {

// Notes each statement as its formatted value and every message.
class RecordingParser : public DescParserW {
public:
    bool ReportError(const std::u16string& message) override {
        messages.push_back(ToNarrow(message));
        // Forwarding keeps the base's answer as the result.
        return DescParserW::ReportError(message);
    }
    bool ExecuteCommand(ListDataElement& statement) override {
        // Returning true lets parsing go on to the next statement.
        statements.push_back(ToNarrow(FormatValue(statement)));
        return true;
    }
    bool Parse(const std::string& bytes) {
        return ParseBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    std::vector<std::string> statements;
    std::vector<std::string> messages;
};

struct StatementCase {
    const char* file;
    std::vector<std::string> statements;
};

TEST(DescParserW, CutsFilesIntoStatementsOfWordsAndLists) {
    // Statements end at ';' or at end of input, and empty ones vanish. Spaces, tabs, newlines and
    // commas separate words, and repeated separators add nothing. '#' starts a comment only at the
    // start of a word. Quotes keep ';' and line breaks but drop the indent after a break. A
    // backslash keeps a space or quote inside the word, and a list may directly precede a word.
    const StatementCase cases[] = {
        {"Cmd ('a' 'b') (\"c\", \"d\");", {"(Cmd, ('a', 'b'), (\"c\", \"d\"))"}},
        {"A b,c\t d\n,,e;", {"(A, b, c, d, e)"}},
        {"A (x,,y);", {"(A, (x, y))"}},
        {"A (b)c;", {"(A, (b), c)"}},
        {";;", {}},
        {"# a comment only\n   # and another", {}},
        {"A 1;\n  B 2", {"(A, 1)", "(B, 2)"}},
        {"A 'x;y';", {"(A, 'x;y')"}},
        {"A 'x\n     y';", {"(A, 'x\ny')"}},
        {"A b\\ c;", {"(A, b c)"}},
        {"A\r\nB;", {"(A, B)"}},
        {"A a#b;\n# A 2;\nC", {"(A, a#b)", "(C)"}},
        {"A 'a\\'b';", {"(A, 'a'b')"}},
        {"A \"it's\";", {"(A, \"it's\")"}},
    };
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingParser parser;
        EXPECT_TRUE(parser.Parse(c.file));
        EXPECT_EQ(parser.statements, c.statements);
        EXPECT_TRUE(parser.messages.empty());
    }
}

struct FailureCase {
    const char* file;
    const char* message; // empty: fails without one
};

TEST(DescParserW, BadStatementsFailWithTheirMessageAndStopTheFile) {
    // A list directly after a word is rejected, unlike a word directly after a list, and a list
    // cannot stand as the command.
    const FailureCase cases[] = {
        {"A b(c); B;", "Unexpected List Start"},   {"A ); B;", "Unexpected List End"},
        {"(A) b; B;", "Missing Command"},          {"A 'abc", "Unterminated Single Quotes"},
        {"A \"abc", "Unterminated Double Quotes"}, {"A (b", "Unterminated List"},
        {"A ('b", "Unterminated Single Quotes"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingParser parser;
        EXPECT_FALSE(parser.Parse(c.file));
        // The first bad statement ends the parse, so neither it nor any later good statement is
        // executed, and exactly one message is reported.
        EXPECT_TRUE(parser.statements.empty());
        EXPECT_EQ(parser.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(ToNarrow(parser.lastError), c.message);
    }
}

TEST(DescParserW, ListsDeeperThanTheLimitFailWithoutAMessage) {
    const auto nested = [](int depth) {
        return "A " + std::string(depth, '(') + "x" + std::string(depth, ')') + ";";
    };
    RecordingParser deepest;
    // Exactly kMaxNesting open brackets are accepted; one more fails with no message and no
    // statement.
    EXPECT_TRUE(deepest.Parse(nested(DescParserW::kMaxNesting)));
    EXPECT_EQ(deepest.statements.size(), 1u);
    RecordingParser tooDeep;
    EXPECT_FALSE(tooDeep.Parse(nested(DescParserW::kMaxNesting + 1)));
    EXPECT_TRUE(tooDeep.statements.empty());
    EXPECT_TRUE(tooDeep.messages.empty());
}

TEST(DescParserW, ReadsUtf16ByItsMarkAndAnythingElseAsLatin1) {
    RecordingParser big;
    // A leading FE FF selects big-endian UTF-16: A, a space, then U+0410.
    EXPECT_TRUE(big.Parse(std::string("\xFE\xFF\x00\x41\x00\x20\x04\x10", 8)));
    EXPECT_EQ(big.statements, std::vector<std::string>{"(A, \xD0\x90)"}); // U+0410
    RecordingParser little;
    // FF FE selects little-endian UTF-16; the 0xFFFF unit ends the input, so B is dropped.
    EXPECT_TRUE(little.Parse(std::string("\xFF\xFE\x41\x00\xFF\xFF\x42\x00", 8)));
    EXPECT_EQ(little.statements, std::vector<std::string>{"(A)"}) << "0xFFFF ends the input";
    RecordingParser latin;
    // Without a byte-order mark each byte is one character, so FE and E9 come out as two-byte
    // UTF-8 in the narrowed text.
    EXPECT_TRUE(latin.Parse("\xFE\x41 \xE9;"));
    EXPECT_EQ(latin.statements, std::vector<std::string>{"(\xC3\xBE"
                                                         "A, \xC3\xA9)"});
}

TEST(DescParserW, UnquotesAndTellsLiterals) {
    // Doubled single quotes inside single quotes become one; unquoted words pass through
    // unchanged.
    EXPECT_EQ(ToNarrow(DescParserW::Unquote(u"'a''b'")), "a'b");
    EXPECT_EQ(ToNarrow(DescParserW::Unquote(u"\"x\"")), "x");
    EXPECT_EQ(ToNarrow(DescParserW::Unquote(u"plain")), "plain");
    // Words starting with a digit, a sign or a quote count as literals. Empty words and words
    // starting with a letter, '#' or '(' do not.
    for (const char16_t* word : {u"0", u"9x", u"-", u"+5", u"'q'", u"\"q\""})
        EXPECT_TRUE(DescParserW::IsLiteral(word)) << ToNarrow(word);
    for (const char16_t* word : {u"", u"a1", u"#", u"(x"})
        EXPECT_FALSE(DescParserW::IsLiteral(word)) << ToNarrow(word);
}

// Resolves the statement's parameters the way the font commands do.
class ResolvingParser : public RecordingParser {
public:
    bool ExecuteCommand(ListDataElement& statement) override {
        // The value is the statement's last item; the command word is item 0.
        const DataElement& value = *statement.items.back();
        if (ToNarrow(static_cast<SingleDataElementW&>(*statement.items[0]).text) == "Keep") {
            // The value is cloned, so the stored define is independent of the statement's own
            // items.
            defines[u"KEPT"] = value.Clone();
            return true;
        }
        // Cleared first so the results show only this statement. GetIntList keeps the numbers read
        // before a failure.
        words.clear();
        numbers.clear();
        wordsOk = GetWords(value, words);
        numbersOk = GetIntList(value, numbers);
        return true;
    }
    std::vector<std::u16string> words;
    std::vector<int32_t> numbers;
    bool wordsOk = false, numbersOk = false;
};

TEST(DescParserW, ResolvesWordListsThroughDefines) {
    ResolvingParser parser;
    ASSERT_TRUE(parser.Parse("Keep (1 0x10 'x');"));
    // The lower-case word kept finds the value stored under KEPT by the earlier Parse, so defines
    // last across calls on one parser.
    EXPECT_TRUE(parser.Parse("Use kept;"));
    EXPECT_TRUE(parser.wordsOk);
    // Words from the stored list keep their quotes, and 0x10 reads as 16.
    EXPECT_EQ(parser.words, (std::vector<std::u16string>{u"1", u"0x10", u"'x'"}));
    EXPECT_FALSE(parser.numbersOk) << "a quoted word is not a number";
    EXPECT_EQ(parser.numbers, (std::vector<int32_t>{1, 16})) << "the numbers before it stay";

    EXPECT_TRUE(parser.Parse("Use (kept 'a''b' +5);"));
    // A list holding the defined list is rejected as a whole and yields no words.
    EXPECT_FALSE(parser.wordsOk) << "a nested list is not a word";
    EXPECT_TRUE(parser.words.empty());

    EXPECT_TRUE(parser.Parse("Use ('a''b' +5);"));
    EXPECT_TRUE(parser.wordsOk);
    // Quoted directly in the statement, 'a''b' is unquoted to a'b.
    EXPECT_EQ(parser.words, (std::vector<std::u16string>{u"a'b", u"+5"}));
    EXPECT_FALSE(parser.numbersOk) << "+5 is a literal but no integer";

    parser.messages.clear();
    // An unknown word reports a message, but the statement and the parse still succeed.
    EXPECT_TRUE(parser.Parse("Use Missing;"));
    EXPECT_FALSE(parser.wordsOk);
    EXPECT_EQ(parser.messages.front(), "Unable to Dereference \"Missing\"");
}

TEST(DescParserW, FormatsNestedValues) {
    ListDataElement list;
    list.items.push_back(std::make_unique<SingleDataElementW>(u"a"));
    auto inner = std::make_unique<ListDataElement>();
    inner->items.push_back(std::make_unique<SingleDataElementW>(u"1"));
    inner->items.push_back(std::make_unique<SingleDataElementW>(u"2"));
    list.items.push_back(std::move(inner));
    EXPECT_EQ(ToNarrow(DescParserW::FormatValue(list)), "(a, (1, 2))");
    const auto copy = list.Clone();
    list.items.clear();
    // Clearing the original after Clone leaves the copy whole.
    EXPECT_EQ(ToNarrow(DescParserW::FormatValue(*copy)), "(a, (1, 2))") << "a deep copy";
}

TEST(DescParserW, AMissingFileIsFalseWithoutAMessage) {
    RecordingParser parser;
    // A file that cannot be opened gives false without reporting through ReportError.
    EXPECT_FALSE(parser.ParseFile("::/nonexistent/descriptor.txt"));
    EXPECT_TRUE(parser.messages.empty());
}

} // namespace
