/*
 * Tests for TStringTable, which loads string files shaped like spreadsheet XML, either plain or as
 * a zlib-compressed "ZXML" form, and answers label lookups with "%" escapes expanded. The helpers
 * in the anonymous namespace build sheet text and its compressed form in memory. The
 * StringTableTest fixture writes that text to disk, loads it by native path and reads the log file
 * back, so each test can check the returned text and what was logged. Later loads into one table
 * override earlier labels, and Reload starts from an empty table.
 */
#include "engine/files/stringtable.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/files/assetfolders.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {
using TRows = std::vector<std::pair<std::string, std::string>>;

// A spreadsheet saved as XML, one row per label.
std::string Sheet(const TRows& rows) {
    // Labels and texts go in unescaped, so a caller that wants a literal "&" must pass "&amp;"
    // itself, as the compressed-file test does.
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet ss:Name=\"Strings\"><Table>\n";
    for (const auto& [label, text] : rows) {
        xml += "<Row ss:AutoFitHeight=\"0\"><Cell><Data ss:Type=\"String\">" + label +
               "</Data></Cell><Cell><Data ss:Type=\"String\">" + text + "</Data></Cell></Row>\n";
    }
    return xml + "</Table></Worksheet></Workbook>\n";
}

// compress writes the actual stream length back into size, so the resize trims the unused part of
// the compressBound buffer.
std::string Deflate(const std::string& plain) {
    uLongf size = compressBound(plain.size());
    std::string stream(size, '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &size,
             reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    stream.resize(size);
    return stream;
}

// Lowest byte first, so 0x0102 becomes the bytes 02 01 00 00.
std::string LittleEndian32(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The compressed form with header sizes of the caller's choosing.
std::string Zxml(uint32_t packedSize, uint32_t unpackedSize, const std::string& stream) {
    // The header is 12 bytes: the tag, the stream size and the plain size. The truncation case
    // below relies on this when it keeps 12 + half the stream.
    return "ZXML" + LittleEndian32(packedSize) + LittleEndian32(unpackedSize) + stream;
}

// Builds a well-formed file whose header sizes match the stream and the text exactly.
std::string Zxml(const std::string& plain) {
    const std::string stream = Deflate(plain);
    return Zxml(static_cast<uint32_t>(stream.size()), static_cast<uint32_t>(plain.size()), stream);
}
} // namespace

class StringTableTest : public LoggedFileTreeTest {
protected:
    // Writes the file below the working folder and loads it by native path.
    bool LoadFile(TStringTable& table, const std::string& name, const std::string& content) {
        Write(name, content);
        return table.Load(KString("::") + Native(name));
    }

    // Counts occurrences rather than whole lines, restarting one byte past each hit. A log file
    // that does not exist yet counts as 0.
    int LogLinesWith(const std::string& text) const {
        const std::string log = Exists("log/logfile.txt") ? ReadDisk("log/logfile.txt") : "";
        int lines = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++lines;
        return lines;
    }

    std::string Text(const TStringTable& table, const char* label) {
        return table.GetString(label).CStr();
    }
};

// Only the Data elements count. The ss:Index attribute and the absence of Cell wrappers make no
// difference, and a row whose Cell has no Data is skipped.
TEST_F(StringTableTest, RowsAndCellsOfTheSpreadsheetForm) {
    const std::string xml =
        "<Workbook><Table>"
        "<Row><Cell><Data ss:Type=\"String\">PLAIN</Data></Cell>"
        "<Cell ss:Index=\"2\"><Data ss:Type=\"String\">Plain text</Data></Cell></Row>"
        "<Row><Cell><Data>ONLY_LABEL</Data></Cell></Row>"
        "<Row><Cell><Data>ENTITIES</Data></Cell><Cell><Data>Fish &amp; chips &lt;b&gt; "
        "&quot;x&quot; &apos;y&apos; &#65;&#x42; &#x20AC;</Data></Cell></Row>"
        "<Row><Cell><Data>TWICE</Data></Cell><Cell><Data>first</Data></Cell></Row>"
        "<Row><Cell>no data cell here</Cell></Row>"
        "<Row><Cell><Data>NEXT_ROW_CELL</Data></Cell></Row>"
        "<Row><Cell><Data>TWICE</Data></Cell><Cell><Data>second</Data></Cell></Row>"
        "<Row><Cell><Data>UTF8</Data><Data>Grüße €</Data></Row>"
        "</Table></Workbook>";
    TStringTable table;
    ASSERT_TRUE(LoadFile(table, "strings.xml", xml));

    // The hex reference &#x20AC; is stored as its three UTF-8 bytes. The later TWICE row replaces
    // the earlier one.
    const std::pair<const char*, const char*> cases[] = {
        {"PLAIN", "Plain text"},
        {"ONLY_LABEL", ""},
        {"ENTITIES", "Fish & chips <b> \"x\" 'y' AB \xE2\x82\xAC"},
        {"TWICE", "second"},
        // The text cell is looked for only inside the label's own row.
        {"NEXT_ROW_CELL", ""},
        {"UTF8", "Grüße €"},
    };
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(Text(table, label), expected) << label;
}

TEST_F(StringTableTest, TruncatedRowsAddNothingAndStayInBounds) {
    const std::string cases[] = {
        // Text cut inside a cell: no "<" ends it.
        "<Row><Data>KEPT</Data><Data>kept</Data></Row><Row><Data>CUT",
        // A "<Data" with no ">" after it.
        "<Row><Data>KEPT</Data><Data>kept</Data></Row><Row><Data",
        // The label's closing "<" is the file's last byte.
        "<Row><Data>KEPT<",
        // A multi-byte sequence cut short by the cell's end.
        "<Row><Data>KEPT</Data><Data>\xC3</Data></Row>",
    };
    // Each case uses a fresh table. KEPT, from a complete row, must survive whatever cut follows
    // it, and CUT must never become a label.
    for (const std::string& content : cases) {
        TStringTable table;
        ASSERT_TRUE(LoadFile(table, "cut.xml", content)) << content;
        EXPECT_NE(Text(table, "KEPT"), "#####") << content;
        EXPECT_EQ(Text(table, "CUT"), "#####") << content;
    }
    // A lone UTF-8 lead byte at the end of a cell is kept as a single byte rather than dropped or
    // padded.
    TStringTable table;
    LoadFile(table, "cut.xml", "<Row><Data>CUT</Data><Data>\xC3</Data></Row>");
    EXPECT_EQ(table.GetString("CUT").ByteLength(), 1) << "no zero byte is carried into the text";
}

// A cell's text runs to the next "<" wherever that is, so it may pass the end
// of its row: neighbouring rows then share the cell.
TEST_F(StringTableTest, CellsThatRunPastTheirRowAreSharedByTheRowsAfter) {
    struct Case {
        const char* content;
        TRows expected;
    };
    // In the third case the mark "<Data" finds its ">" only after "<Row<Data", so the text "V"
    // fills K's text cell and then serves as the label of the following row.
    const Case cases[] = {
        // Rows of bare marks add nothing; the row after them still counts.
        {"<Row<Row<Row<Row><Data>A</Data><Data>a</Data>", {{"A", "a"}}},
        // Two rows share the label cell that starts in the second.
        {"<Row<Data<Row<Data>LONG<Row><Data>B</Data>", {{"LONG", ""}, {"B", ""}}},
        // A text cell whose mark ends its row takes the next row's label.
        {"<Row><Data>K</Data><Data<Row<Data>V</Data><Data>w</Data>", {{"K", "V"}, {"V", "w"}}},
        // Marks with no ">" after them add nothing.
        {"<Row><Data>N</Data></Row><Row<Data<Row<Data", {{"N", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        TStringTable table;
        ASSERT_TRUE(LoadFile(table, "shared.xml", c.content));
        for (const auto& [label, text] : c.expected)
            EXPECT_EQ(Text(table, label.c_str()), text) << label;
    }
}

// Arguments are %1% to %5%. A name in percents inserts another label's raw text, and %% gives a
// single percent. Any escape that cannot be resolved turns the whole result into "#####".
TEST_F(StringTableTest, EscapesExpandArgumentsLabelsAndPercents) {
    TStringTable table;
    ASSERT_TRUE((LoadFile(table, "strings.xml",
                          Sheet({{"LEVEL", "Level %1% of %2%"},
                                 {"DONE", "Done: 100%%"},
                                 {"SEVEN", "%7%"},
                                 {"ZERO", "%0%"},
                                 {"HUGE", "%99999999999%"},
                                 {"OTHER", "Other %1% 100%%"},
                                 {"REF", "[%OTHER%]"},
                                 {"BADREF", "[%NOWHERE%]"},
                                 {"ARG", "[%1%]"},
                                 {"THIRD", "a%3%b"},
                                 {"UMLAUT", "Für %1%!"}}))));
    struct Case {
        const char* label;
        std::vector<const char*> arguments;
        const char* expected;
    };
    // SEVEN asks for a sixth argument slot that does not exist, while ZERO and HUGE use numbers
    // outside 1 to 5. THIRD shows that an empty argument simply vanishes.
    const Case cases[] = {
        {"LEVEL", {"3", "10"}, "Level 3 of 10"},
        {"DONE", {}, "Done: 100%"},
        {"SEVEN", {"1", "2", "3", "4", "5"}, "#####"},
        {"ZERO", {"x"}, "#####"},
        {"HUGE", {"x"}, "#####"},
        // Another label's text goes in as it stands, escapes and all.
        {"REF", {"unused"}, "[Other %1% 100%%]"},
        {"BADREF", {}, "#####"},
        {"ARG", {"%%"}, "[%]"},
        {"ARG", {"%OTHER%"}, "[Other %1% 100%%]"},
        {"ARG", {"%NOWHERE%"}, "#####"},
        {"ARG", {"%x"}, "#####"},
        {"ARG", {"%"}, "#####"},
        {"ARG", {"50%"}, "[50%]"},
        {"THIRD", {"1", "2"}, "ab"},
        {"UMLAUT", {"Jörg"}, "Für Jörg!"},
        {"MISSING", {}, "#####"},
    };
    for (const Case& c : cases) {
        // GetString takes five argument slots. The slots a case does not fill stay
        // default-constructed KStrings.
        KString a[5];
        for (size_t i = 0; i < c.arguments.size(); ++i)
            a[i] = c.arguments[i];
        EXPECT_EQ(std::string(table.GetString(c.label, a[0], a[1], a[2], a[3], a[4]).CStr()),
                  c.expected)
            << c.label << " with " << c.arguments.size() << " arguments";
    }
}

// A lone percent is reported once, while the file loads. After that the label reads as missing,
// and each failed lookup adds its own log line.
TEST_F(StringTableTest, FailuresAndUnmatchedPercentsAreLogged) {
    TStringTable table;
    ASSERT_TRUE((LoadFile(table, "strings.xml", Sheet({{"HALF", "50% off"}, {"OK", "fine"}}))));
    EXPECT_EQ(Text(table, "HALF"), "#####");
    // Counted straight after the load, before any lookup.
    EXPECT_EQ(LogLinesWith("Non-matched percent (%) escape found in string HALF, '50% off'"), 1);
    EXPECT_EQ(LogLinesWith(" ##### : Missing string for label 'HALF'"), 1);

    EXPECT_EQ(Text(table, "ABSENT"), "#####");
    EXPECT_EQ(LogLinesWith(" ##### : Missing string for label 'ABSENT'"), 1);
    EXPECT_EQ(Text(table, "OK"), "fine");
    // A lookup that succeeds adds nothing to the log.
    EXPECT_EQ(LogLinesWith("'OK'"), 0);
}

TEST_F(StringTableTest, StringTestModeMasksAllButSpaces) {
    // The setting is read once per process, so the check runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The table is loaded outside EXPECT_EXIT. Under the threadsafe style the child process reruns
    // the test up to this point, so it has the same table.
    TStringTable table;
    ASSERT_TRUE(
        (LoadFile(table, "strings.xml", Sheet({{"PLAY", "Play now"}, {"GREET", "Grüß %1%"}}))));
    // Each letter becomes one "x", so "Grüß dich" gives "xxxx xxxx", counting characters rather
    // than UTF-8 bytes. Arguments are substituted before masking, and missing labels still give
    // "#####".
    EXPECT_EXIT(
        {
            SetSetting("stringtest", "1");
            std::fprintf(stderr, "[%s][%s][%s]", table.GetString("PLAY").CStr(),
                         table.GetString("GREET", "dich").CStr(), table.GetString("ABSENT").CStr());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "\\[xxxx xxx\\]\\[xxxx xxxx\\]\\[#####\\]");
}

TEST_F(StringTableTest, CompressedFileLoadsLikeItsPlainForm) {
    const TRows rows = {
        {"A", "Fish &amp; chips"}, {"B", "Level %1% of %2%"}, {"FLASH_X", "Grüße €"}, {"C", ""}};
    TStringTable plain;
    TStringTable packed;
    ASSERT_TRUE(LoadFile(plain, "plain.xml", Sheet(rows)));
    ASSERT_TRUE(LoadFile(packed, "packed.xml", Zxml(Sheet(rows))));
    // "D" is absent from both tables, so both must give the same "#####".
    for (const char* label : {"A", "B", "FLASH_X", "C", "D"})
        EXPECT_EQ(std::string(packed.GetString(label, "1", "2").CStr()),
                  plain.GetString(label, "1", "2").CStr())
            << label;
    std::vector<KString> plainFlash;
    std::vector<KString> packedFlash;
    plain.CollectFlashEntries(plainFlash);
    packed.CollectFlashEntries(packedFlash);
    // The compressed form must also produce the same flash list.
    EXPECT_EQ(packedFlash, plainFlash);
    EXPECT_EQ(Text(packed, "A"), "Fish & chips");

    // A header that promises more text than the stream holds still loads.
    TStringTable roomy;
    // The header here claims 100000 plain bytes, far more than the real text, and the file still
    // loads with the right contents.
    const std::string stream = Deflate(Sheet(rows));
    ASSERT_TRUE(
        LoadFile(roomy, "roomy.xml", Zxml(static_cast<uint32_t>(stream.size()), 100000, stream)));
    EXPECT_EQ(Text(roomy, "A"), "Fish & chips");
}

// Each damaged file must make Load return false, add exactly one "Compressed string file" log line
// and leave the table's earlier labels alone.
TEST_F(StringTableTest, DamagedCompressedFilesFailAndKeepTheTable) {
    const std::string plain = Sheet({{"NEW", "new text"}, {"KEEP", "overwritten"}});
    const std::string stream = Deflate(plain);
    const uint32_t packedSize = static_cast<uint32_t>(stream.size());
    const uint32_t plainSize = static_cast<uint32_t>(plain.size());
    // The first case is only 7 bytes, shorter than the 12-byte header. The other cases break one
    // header size or the stream itself.
    const std::pair<const char*, std::string> cases[] = {
        {"header cut short", std::string("ZXML\x10\0\0", 7)},
        {"file truncated", Zxml(packedSize, plainSize, stream).substr(0, 12 + stream.size() / 2)},
        {"compressed size past the end", Zxml(packedSize + 1, plainSize, stream)},
        {"compressed size near 4 GiB", Zxml(0xFFFFFFF0u, plainSize, stream)},
        {"uncompressed size too small", Zxml(packedSize, plainSize / 2, stream)},
        {"uncompressed size over the cap", Zxml(packedSize, 0xFFFFFFFFu, stream)},
        {"stream cut inside its size", Zxml(packedSize / 2, plainSize, stream)},
        {"stream corrupt", Zxml(packedSize, plainSize, std::string(stream.size(), '\x5A'))},
    };
    for (const auto& [what, content] : cases) {
        TStringTable table;
        // Loading a good file first lets the test see that a failed load neither clears the table
        // nor adds part of the damaged one.
        ASSERT_TRUE((LoadFile(table, "base.xml", Sheet({{"KEEP", "kept"}}))));
        // The log builds up across iterations, so the count is compared against this baseline.
        const int logged = LogLinesWith("Compressed string file");
        EXPECT_FALSE(LoadFile(table, "damaged.xml", content)) << what;
        EXPECT_EQ(Text(table, "KEEP"), "kept") << what;
        EXPECT_EQ(Text(table, "NEW"), "#####") << what;
        EXPECT_EQ(LogLinesWith("Compressed string file"), logged + 1) << what;
    }
}

// Load merges files, with the later file winning for labels both define. Reload empties the table
// before loading.
TEST_F(StringTableTest, ReloadEmptiesAndMissingFilesChangeNothing) {
    TStringTable table;
    ASSERT_TRUE((LoadFile(table, "a.xml", Sheet({{"A", "a"}, {"SHARED", "from a"}}))));
    ASSERT_TRUE((LoadFile(table, "b.xml", Sheet({{"B", "b"}, {"SHARED", "from b"}}))));
    EXPECT_EQ(Text(table, "A"), "a");
    EXPECT_EQ(Text(table, "SHARED"), "from b");

    EXPECT_FALSE(table.Load(KString("::") + Native("absent.xml")));
    EXPECT_EQ(Text(table, "A"), "a");

    ASSERT_TRUE(table.Reload(KString("::") + Native("b.xml")));
    EXPECT_EQ(Text(table, "A"), "#####");
    EXPECT_EQ(Text(table, "B"), "b");

    // Reload of a missing file still leaves the table empty, since B is gone afterwards.
    EXPECT_FALSE(table.Reload(KString("::") + Native("absent.xml")));
    EXPECT_EQ(Text(table, "B"), "#####");
}

// Only files directly in the folder whose names begin with "strings" and end in ".xml" are taken.
// That excludes notstrings.xml, strings.txt and the nested file, which is why each folder reports
// a count of 1.
TEST_F(StringTableTest, UserAndCommonStringFilesOverrideStringsXml) {
    Write("assets/strings.xml",
          Sheet({{"TITLE", "base"}, {"USER", "base"}, {"COMMON", "base"}, {"BOTH", "base"}}));
    Write("user/strings_more.xml", Sheet({{"USER", "user"}, {"BOTH", "user"}}));
    Write("user/notstrings.xml", Sheet({{"TITLE", "not a string file"}}));
    Write("user/strings.txt", Sheet({{"TITLE", "not xml"}}));
    Write("user/nested/strings.xml", Sheet({{"TITLE", "too deep"}}));
    Write("common/stringsextra.xml", Zxml(Sheet({{"COMMON", "common"}, {"BOTH", "common"}})));
    // Called once all the files are in place, so that "strings.xml" and the "user:" and "common:"
    // prefixes resolve to the folders written above.
    InitAssetFolders();

    TStringTable table;
    ASSERT_TRUE(table.Reload("strings.xml"));
    EXPECT_EQ(table.LoadStringFiles("user:"), 1);
    // The common folder is loaded after the user folder, so BOTH ends up with the common text. Its
    // file is compressed, which shows that folder loading also reads the ZXML form.
    EXPECT_EQ(table.LoadStringFiles("common:"), 1);
    const std::pair<const char*, const char*> cases[] = {
        {"TITLE", "base"}, {"USER", "user"}, {"COMMON", "common"}, {"BOTH", "common"}};
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(Text(table, label), expected) << label;
}

// The labels found are appended after the vector's existing entries. When any label starts with
// "FLASH_", only those are collected, in sorted order, and "flash1" is left out.
TEST_F(StringTableTest, FlashEntriesPreferTheFlashPrefix) {
    std::vector<KString> labels = {"earlier"};
    TStringTable prefixed;
    ASSERT_TRUE(
        (LoadFile(prefixed, "a.xml",
                  Sheet({{"FLASH_B", "b"}, {"flash1", "x"}, {"FLASH_A", "a"}, {"X", "x"}}))));
    prefixed.CollectFlashEntries(labels);
    EXPECT_EQ(labels, (std::vector<KString>{"earlier", "FLASH_A", "FLASH_B"}));

    // Without any "FLASH_" labels, "flash" followed by digits is taken, with or without an
    // underscore and more after it. "flash_1", "flashy", "FLASH" and "xflash1" are not.
    labels.clear();
    TStringTable numbered;
    ASSERT_TRUE((LoadFile(numbered, "b.xml",
                          Sheet({{"flash1", "1"},
                                 {"flash12_3", "2"},
                                 {"flash7_x", "3"},
                                 {"flash_1", "no"},
                                 {"flashy", "no"},
                                 {"FLASH", "no"},
                                 {"xflash1", "no"}}))));
    numbered.CollectFlashEntries(labels);
    EXPECT_EQ(labels, (std::vector<KString>{"flash1", "flash12_3", "flash7_x"}));
}
