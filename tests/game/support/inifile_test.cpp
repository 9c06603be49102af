/*
 * Checks IniFile_t's parser: only CR LF ends a line, keys above the first header are dropped,
 * comment lines attach to the next key, and sections and keys live in maps ordered by byte value.
 * Further tests cover a NUL inside a line, merging versus replacing on Parse, getters that return
 * defaults without adding keys, numbers read from a value's prefix, and loading through the
 * engine's file paths. Dump turns a parsed file into one string, so each case compares a single
 * value.
 */
#include "game/support/inifile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/tempfolder.h"

namespace {

// Every section in map order as "[name]{comment}" followed by " key=value"
// and "{comment}" per key, so one string shows what the parser stored.
std::string Dump(const IniFile_t& file) {
    std::string out;
    for (const auto& [name, section] : file.Sections()) {
        out += "[" + name + "]";
        if (!section.Comment().empty()) out += "{" + section.Comment() + "}";
        for (const auto& [key, entry] : section.Keys()) {
            out += " " + key + "=" + entry.first;
            if (!entry.second.empty()) out += "{" + entry.second + "}";
        }
    }
    return out;
}

// The clear flag is set, so every case starts from an empty file.
std::string Parsed(const std::string& text) {
    IniFile_t file;
    file.Parse(text.data(), text.size(), true);
    return Dump(file);
}

// what labels the case in SCOPED_TRACE output; expected is in Dump's format.
struct ParseCase {
    const char* what;
    std::string text;
    std::string expected;
};

// Expected strings list keys in sorted map order, not file order, which is why j comes before k. A
// file with only LF or only CR is a single header line, and text after ] is ignored.
const ParseCase kParseCases[] = {
    {"blanks around the key, value kept whole", "[s]\r\n  key  =  v a  \r\n", "[s] key=  v a  "},
    {"LF-only file is one line", "[s]\nk=v\nj=w\n", "[s]"},
    {"CR-only file is one line", "[s]\rk=v\r", "[s]"},
    {"a bare CR is a byte of the value", "[s]\r\nk=a\rb\nc\r\n", "[s] k=a\rb\nc"},
    {"key above the first header is dropped, its comment kept", "k=v\r\n;c1\r\n[s]\r\na=1\r\n",
     "[s]{;c1\r\n} a=1"},
    {"repeated key keeps the last value, repeated header continues",
     "[s]\r\nk=1\r\n[t]\r\nx=\r\n[s]\r\nk=2\r\nm=3\r\n", "[s] k=2 m=3[t] x="},
    {"line without = is a key, a blank line nothing", "[s]\r\n  lone word  \r\n   \r\n",
     "[s] lone word="},
    {"case makes different keys", "[s]\r\nKey=1\r\nkey=2\r\n", "[s] Key=1 key=2"},
    {"only the first = splits", "[s]\r\na = b=c\r\n", "[s] a= b=c"},
    {"empty key", "[s]\r\n =v\r\n", "[s] =v"},
    {"comments join onto the next key", "[s]\r\n;one\r\n;two\r\nk=v\r\nj=w\r\n",
     "[s] j=w k=v{;one\r\n;two\r\n}"},
    {"a blank line drops the pending comment", "[s]\r\n;c\r\n\r\nk=v\r\n", "[s] k=v"},
    {"values that begin with ; or [", "[s]\r\nk=;not a comment\r\nj=[x]\r\n",
     "[s] j=[x] k=;not a comment"},
    {"header name untrimmed, text after ] ignored", "[ my sec ] tail=1\r\n", "[ my sec ]"},
    {"header without ]", "[open\r\nk=v\r\n", "[open] k=v"},
    {"; and = inside a header", "[a;b=c]\r\n", "[a;b=c]"},
    {"last line without CR LF", "[s]\r\nk=v", "[s] k=v"},
    {"indented ; is no comment", "[s]\r\n ;k=v\r\n", "[s] ;k=v"},
    {"names ordered by unsigned bytes", "[b]\r\n[\xC3\xA9]\r\n[B]\r\n[ab]\r\n[a]\r\n",
     "[B][a][ab][b][\xC3\xA9]"},
    {"no header at all", "k=v\r\n;c\r\n", ""},
};

} // namespace

TEST(IniFileTest, ParsesByTheLineRules) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parsed(c.text), c.expected);
    }
}

TEST(IniFileTest, EmbeddedNulEndsTheText) {
    const char raw[] = "[s]\r\nk=a\0b\r\nj\0=x\r\n";
    // A NUL cuts the part of the line it sits in: k's value stops at a, and the key j stops before
    // its NUL while its value x after = is still read.
    EXPECT_EQ(Parsed(std::string(raw, sizeof raw - 1)), "[s] j=x k=a");
}

TEST(IniFileTest, ClearFlagReplacesAndOtherwiseMerges) {
    IniFile_t file;
    const std::string first = "[s]\r\nk=1\r\n";
    const std::string second = "[s]\r\nj=2\r\n[t]\r\n";
    file.Parse(first.data(), first.size(), true);
    file.Parse(second.data(), second.size(), false);
    // Without the clear flag the second parse adds j to the existing section s and adds t.
    EXPECT_EQ(Dump(file), "[s] j=2 k=1[t]");

    // An empty text leaves both sections in place even with the clear flag set.
    file.Parse("", 0, true);
    EXPECT_EQ(file.SectionCount(), 2u);

    // With actual text the flag does clear, so t and j are gone.
    file.Parse(first.data(), first.size(), true);
    EXPECT_EQ(Dump(file), "[s] k=1");
}

TEST(IniFileTest, OnlyGetSectionCreates) {
    IniFile_t file;
    const std::string text = "[s]\r\nk=\r\n";
    file.Parse(text.data(), text.size(), true);
    IniSection& section = file.GetSection("s");

    std::string out = "untouched";
    // A present key with an empty value gives the empty string, not the default.
    section.GetString("k", "default", out);
    EXPECT_EQ(out, "");
    section.GetString("missing", "default", out);
    EXPECT_EQ(out, "default");
    EXPECT_EQ(section.GetInt("missing", 5), 5);
    EXPECT_EQ(IniGetFloat(section, "missing", 2.5f), 2.5f);
    // Missing keys asked through GetString, GetInt, IniGetFloat and Find leave the section with
    // its single key.
    EXPECT_EQ(section.Find("missing"), section.End());
    EXPECT_EQ(section.Keys().size(), 1u);

    // GetSection on an unknown name adds an empty section, bringing the count to 2.
    EXPECT_TRUE(file.GetSection("new").Keys().empty());
    EXPECT_EQ(file.SectionCount(), 2u);
}

TEST(IniFileTest, NumbersReadAPrefixAndNonNumbersGiveZero) {
    const std::string text = "[n]\r\n"
                             "abc=abc\r\nempty=\r\npx= -12px\r\nplus=+7\r\nbig=99999999999\r\n"
                             "small=-99999999999\r\nhex=0x10\r\nexp=1.5e1x\r\nhalf= -.5\r\n"
                             "bare=1e\r\ncomma=0,5\r\n";
    IniFile_t file;
    file.Parse(text.data(), text.size(), true);
    const IniSection& n = file.GetSection("n");
    const struct {
        const char* key;
        int32_t integer;
        float real;
    } cases[] = {
        {"abc", 0, 0.0f},  {"empty", 0, 0.0f},         {"px", -12, -12.0f},
        {"plus", 7, 7.0f}, {"big", 2147483647, 1e11f}, {"small", -2147483647 - 1, -1e11f},
        {"hex", 0, 0.0f},  {"exp", 1, 15.0f},          {"half", 0, -0.5f},
        {"bare", 1, 1.0f}, {"comma", 0, 0.0f},
    };
    // big and small clamp to the int32 limits, hex stops at x and gives 0, exp reads 1 as an int
    // but 15 as a float, half has no digit before the point so the int is 0, and bare drops the
    // lone e.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The default 99 never comes back: a present key with no number gives 0.
        EXPECT_EQ(n.GetInt(c.key, 99), c.integer);
        EXPECT_FLOAT_EQ(IniGetFloat(n, c.key, 99.0f), c.real);
    }
}

TEST(IniFileTest, LoadReadsThroughEngineFilesAndIgnoresMissingOnes) {
    const testsupport::TempFolder folder;
    folder.Write("layout.ini", "[info]\r\nITEMSCOUNT=144\r\n");
    IniFile_t file;
    // Paths go through the engine's file layer with "::" in front of the folder path.
    file.Load("::" + (folder / "layout.ini"), true);
    EXPECT_EQ(file.GetSection("info").GetInt("ITEMSCOUNT", 0), 144);

    // A missing file changes nothing, even with the clear flag set.
    file.Load("::" + (folder / "missing.ini"), true);
    EXPECT_EQ(Dump(file), "[info] ITEMSCOUNT=144");
}
