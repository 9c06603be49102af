/*
 * Checks the TinyXML attribute readers and file loaders. The readers take an element that may be
 * null, an attribute name, a default and sometimes an alias attribute read when the main one is
 * missing or empty; numbers come from a leading prefix. LoadXmlFile hands the caller a document to
 * free with DeleteXmlDocument, while LoadXmlRoot keeps one document that the next load or
 * FreeXmlDocument releases, which is why XmlFileTest calls FreeXmlDocument in TearDown.
 */
#include "game/support/xmlhelpers.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "engine/files/fileregistry.h"
#include "tests/support/tempfolder.h"

using KS50::TColor;

namespace {

// A document parsed in memory, with its root element.
class Element {
public:
    // Parse errors are not checked; Get then returns null if no root element was read.
    explicit Element(const std::string& xml) { m_document.Parse(xml.c_str()); }
    const TiXmlElement* Get() const { return m_document.RootElement(); }

private:
    TiXmlDocument m_document;
};

} // namespace

TEST(XmlHelpersTest, BoolsAreTrueOnlyForTrueOrOne) {
    const Element e(
        R"(<e one="1" upper="TRUE" yes="yes" zero="0" t="true" empty="" alias="true"/>)");
    // Only the exact texts "true" and "1" give true; "TRUE", "yes" and "0" give false even with a
    // default of true.
    EXPECT_TRUE(GetXmlBool(e.Get(), "one", false));
    EXPECT_TRUE(GetXmlBool(e.Get(), "t", false));
    EXPECT_FALSE(GetXmlBool(e.Get(), "upper", true));
    EXPECT_FALSE(GetXmlBool(e.Get(), "yes", true));
    EXPECT_FALSE(GetXmlBool(e.Get(), "zero", true));
    // An empty attribute counts as absent and gives the default, as a null element does.
    EXPECT_TRUE(GetXmlBool(e.Get(), "empty", true));
    EXPECT_FALSE(GetXmlBool(e.Get(), "missing", false));
    // With the main attribute empty the alias is read; a present "0" is used without looking at
    // the alias.
    EXPECT_TRUE(GetXmlBoolAlias(e.Get(), "empty", false, "alias"));
    EXPECT_FALSE(GetXmlBoolAlias(e.Get(), "zero", false, "alias"));
    EXPECT_TRUE(GetXmlBool(nullptr, "one", true));
}

TEST(XmlHelpersTest, NumbersReadAPrefixAndTheAliasOnlyWhenNeeded) {
    const Element e(
        R"(<e i=" -7x" abc="abc" px="12px" f="1e2" comma="0,5" empty="" a="3" fa="2.5"/>)");
    // Leading blanks are skipped and reading stops at the first other character, so " -7x" is -7
    // and "abc" is 0, not the default.
    EXPECT_EQ(GetXmlInt(e.Get(), "i", 99), -7);
    EXPECT_EQ(GetXmlInt(e.Get(), "abc", 99), 0);
    EXPECT_EQ(GetXmlIntAlias(e.Get(), "px", 99), 12);
    // An empty alias name reads no alias.
    EXPECT_EQ(GetXmlInt(e.Get(), "missing", 99, ""), 99);
    EXPECT_EQ(GetXmlInt(e.Get(), "missing", 99, "a"), 3);
    EXPECT_EQ(GetXmlInt(e.Get(), "empty", 99, "a"), 3);
    // The alias is only read when the main attribute is missing or empty; if the alias is missing
    // too, the default comes back.
    EXPECT_EQ(GetXmlInt(e.Get(), "i", 99, "a"), -7);
    EXPECT_EQ(GetXmlInt(e.Get(), "empty", 99, "alsomissing"), 99);

    // Floats take an exponent but stop at a comma.
    EXPECT_FLOAT_EQ(GetXmlFloat(e.Get(), "f", 9.0f), 100.0f);
    EXPECT_FLOAT_EQ(GetXmlFloat(e.Get(), "comma", 9.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetXmlFloat(e.Get(), "abc", 9.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetXmlFloatAlias(e.Get(), "empty", 9.0f, "fa"), 2.5f);
    EXPECT_FLOAT_EQ(GetXmlFloat(nullptr, "f", 9.0f, "fa"), 9.0f);
}

TEST(XmlHelpersTest, StringsTreatEmptyAsAbsent) {
    const Element e(R"(<e s="text" empty="" blank=" "/>)");
    EXPECT_EQ(GetXmlString(e.Get(), "s", "d"), "text");
    // An empty value falls back to the default, while a single blank is a real value.
    EXPECT_EQ(GetXmlString(e.Get(), "empty", "d"), "d");
    EXPECT_EQ(GetXmlStringAlias(e.Get(), "blank", "d"), " ");
    EXPECT_EQ(GetXmlString(e.Get(), "missing", "d"), "d");
    EXPECT_EQ(GetXmlString(nullptr, "s", "d"), "d");
}

TEST(XmlHelpersTest, FourIntegersStoreWhatWasRead) {
    const Element e(
        R"(<e three="1.2.3" five="1.2.3.4.5" spaced=" 1. -2.+3. 4" comma="5,6,7,8" empty=""/>)");
    const struct {
        const char* name;
        char separator;
        bool ok;
        std::vector<int32_t> values;
    } cases[] = {
        {"three", '.', false, {1, 2, 3, -9}},      {"five", '.', true, {1, 2, 3, 4}},
        {"spaced", '.', true, {1, -2, 3, 4}},      {"comma", ',', true, {5, 6, 7, 8}},
        {"comma", '.', false, {5, -9, -9, -9}},    {"empty", '.', false, {-9, -9, -9, -9}},
        {"missing", '.', false, {-9, -9, -9, -9}},
    };
    // GetXmlInts fills the slots in order and leaves unread ones untouched; it returns true only
    // when four numbers were read, ignores a fifth, and accepts blanks and signs around pieces.
    // With the wrong separator "5,6,7,8" yields only 5 and fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t values[4] = {-9, -9, -9, -9};
        EXPECT_EQ(GetXmlInts(e.Get(), c.name, values, c.separator), c.ok);
        EXPECT_EQ(std::vector<int32_t>(values, values + 4), c.values);
    }
}

TEST(XmlHelpersTest, ColoursFromDottedBytesOrHexadecimal) {
    const Element e(R"(<e white="ffffff" zeroalpha="00ffffff" black="0.0.0.0" orange="ff8000"
        halforange="80ff8000" prefixed="0x80ff8000" dotted="255.128.0.51" neither="zz" three="1.2.3"/>)");
    const TColor fallback(0.1f, 0.2f, 0.3f, 0.4f);
    const struct {
        const char* name;
        TColor expected;
    } cases[] = {
        {"white", TColor(1, 1, 1, 1)},
        {"zeroalpha", TColor(1, 1, 1, 1)},
        {"black", TColor(0, 0, 0, 0)},
        {"orange", TColor(1, 128 / 255.0f, 0, 1)},
        {"halforange", TColor(1, 128 / 255.0f, 0, 128 / 255.0f)},
        {"prefixed", TColor(1, 128 / 255.0f, 0, 128 / 255.0f)},
        {"dotted", TColor(1, 128 / 255.0f, 0, 51 / 255.0f)},
        {"three", TColor(0, 0, 1 / 255.0f, 1)},
        {"neither", fallback},
        {"missing", fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TColor colour = GetXmlColor(e.Get(), c.name, fallback);
        EXPECT_FLOAT_EQ(colour.r, c.expected.r);
        EXPECT_FLOAT_EQ(colour.g, c.expected.g);
        EXPECT_FLOAT_EQ(colour.b, c.expected.b);
        EXPECT_FLOAT_EQ(colour.a, c.expected.a);
    }
}

TEST(XmlHelpersTest, ListsDropEmptyPieces) {
    const Element e(R"(<e list=" a , ,b ," empty=""/>)");
    std::vector<std::string> list{"stale"};
    // The list is replaced by the trimmed pieces with empty ones dropped; an empty attribute
    // leaves it empty.
    GetXmlList(e.Get(), "list", list, ',');
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    GetXmlList(e.Get(), "empty", list, ',');
    EXPECT_TRUE(list.empty());
}

TEST(XmlHelpersTest, ChildrenInDocumentOrder) {
    TiXmlDocument document;
    document.Parse("<r><a n='1'/><b/><a n='2'/>text<a n='3'/></r>");
    TiXmlElement* root = document.RootElement();
    // XmlFirstChild returns the first child element with the name, skipping others; a null parent
    // gives null.
    EXPECT_EQ(GetXmlInt(XmlFirstChild(root, "a"), "n", 0), 1);
    EXPECT_EQ(XmlFirstChild(root, "c"), nullptr);
    EXPECT_EQ(XmlFirstChild(nullptr, "a"), nullptr);

    std::vector<TiXmlElement*> list{root};
    // Matching children are appended after what the list already holds, in document order, past b
    // and the text node; a null parent adds nothing.
    XmlChildren(root, "a", list);
    ASSERT_EQ(list.size(), 4u);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(GetXmlInt(list[static_cast<size_t>(i)], "n", 0), i);
    XmlChildren(nullptr, "a", list);
    EXPECT_EQ(list.size(), 4u);
}

class XmlFileTest : public testing::Test {
protected:
    void TearDown() override { FreeXmlDocument(); }
    // Returns the "::"-prefixed path that the engine's file layer opens.
    std::string Write(const std::string& name, const std::string& content) const {
        m_folder.Write(name, content);
        return "::" + (m_folder / name);
    }
    testsupport::TempFolder m_folder;
};

TEST_F(XmlFileTest, LoadsThroughEngineFilesAsUtf8) {
    // No declaration: the character reference still becomes UTF-8.
    const std::string path = Write("a.xml", "<!-- c --><root v='&#233;'/>");
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlFile(path, document);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(GetXmlString(root, "v", ""), "\xC3\xA9");
    DeleteXmlDocument(document);
    // DeleteXmlDocument accepts null.
    DeleteXmlDocument(nullptr);
}

TEST_F(XmlFileTest, LoadsRegisteredMemoryBlocks) {
    static const char kText[] = "<block n='5'/>";
    KS50::RegisterMemoryFile("memory.xml", kText, sizeof kText - 1);
    // LoadXmlRoot finds the registered block by its bare name, with no "::" prefix.
    EXPECT_EQ(GetXmlInt(LoadXmlRoot("memory.xml"), "n", 0), 5);
    KS50::RegisterMemoryFile("memory.xml", nullptr, 0);
}

TEST_F(XmlFileTest, FailureLeavesNoDocument) {
    const std::string bad = Write("bad.xml", "<root><open></root>");
    for (const std::string& path : {bad, "::" + (m_folder / "missing.xml")}) {
        SCOPED_TRACE(path);
        TiXmlDocument stale;
        TiXmlDocument* document = &stale;
        // Both a parse error and a missing file return null and set the caller's pointer to null.
        EXPECT_EQ(LoadXmlFile(path, document), nullptr);
        EXPECT_EQ(document, nullptr);
    }
}

TEST_F(XmlFileTest, DocumentWithoutElementsIsStillTheCallers) {
    TiXmlDocument* document = nullptr;
    // A file that parses but has no root element returns null yet still hands back a document the
    // caller must delete.
    EXPECT_EQ(LoadXmlFile(Write("comment.xml", "<!-- nothing -->"), document), nullptr);
    EXPECT_NE(document, nullptr);
    DeleteXmlDocument(document);
}

TEST_F(XmlFileTest, KeptDocumentIsFreedBeforeTheNextLoad) {
    // Drops any document an earlier load left kept, so the test starts clean.
    FreeXmlDocument();
    const std::string first = Write("first.xml", "<first n='1'/>");
    const std::string second = Write("second.xml", "<second n='2'/>");
    TiXmlElement* root = LoadXmlRoot(first);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ValueStr(), "first");
    // Loading second releases the first document, so the earlier root must not be used any more.
    root = LoadXmlRoot(second);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GetXmlInt(root, "n", 0), 2);
    EXPECT_EQ(LoadXmlRoot("::" + (m_folder / "missing.xml")), nullptr);
    FreeXmlDocument();
    // FreeXmlDocument may be called again when nothing is kept.
    FreeXmlDocument();
}
