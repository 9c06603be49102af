#include "engine/files/xmlfile.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

#include "engine/files/xmlnesting.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {
constexpr int32_t kLimit = 256; // the reader's bound

std::string Nested(int32_t depth) {
    std::string text;
    for (int32_t i = 0; i < depth; ++i)
        text += "<a>";
    for (int32_t i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// How deep the parser really nested the elements it read.
int32_t TreeDepth(const TiXmlNode* node) {
    int32_t deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        if (child->ToElement()) deepest = std::max(deepest, 1 + TreeDepth(child));
    return deepest;
}

struct NestingCase {
    const char* name;
    std::string text;
    int32_t depth;
};
// Markup that hides '<', '>' or quotes from a naive count, each with the
// nesting the parser itself reaches.
const NestingCase kNestingCases[] = {
    {"empty element tags", "<a><b/><c x='/>'><d></d></c></a>", 3},
    {"comment", "<a><!-- <b><c><d> --></a>", 1},
    {"CDATA", "<a><![CDATA[<b><c>]]></a>", 1},
    {"close tag in a value", "<a x=\"</a>\"><b></b></a>", 2},
    {"quoted '>' in the declaration", "<?xml version=\"1.0>\" ?><a><b/></a>", 2},
    {"unknown markup ends at its first '>'", "<a><!DOCTYPE x \"><b><c></c></b></a>", 3},
    {"close tag outside any element", "</a><a><b></b></a>", 2},
    {"entities and text", "<a>&lt;b&gt; &#x3c;<b>x &amp; y</b></a>", 2},
    {"characters of several bytes", "<a t='\xC3\xA9'>\xE2\x82\xAC<b>\xF0\x9F\x98\x80</b></a>", 2},
};
} // namespace

TEST(XmlNesting, FollowsTheParserThroughMarkup) {
    for (const NestingCase& c : kNestingCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmlNestingDepth(c.text.c_str(), kLimit), c.depth);
        TiXmlDocument document;
        document.Parse(c.text.c_str());
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        EXPECT_EQ(TreeDepth(&document), c.depth);
    }
}

TEST(XmlNesting, BrokenCharacterBeforeMarkupIsUnreadable) {
    // The parser would read "</" as part of the character and go one level deeper.
    EXPECT_EQ(XmlNestingDepth("<a>\xE0</a><b>", kLimit), kXmlUnreadable);
    EXPECT_EQ(XmlNestingDepth("<a x='\xC3'/>", kLimit), kXmlUnreadable);
    EXPECT_EQ(XmlNestingDepth("<a>\xEE", kLimit), 1) << "the end of the text hides nothing";
}

class XmlFileTest : public LoggedFileTreeTest {
protected:
    bool Load(const std::string& content) {
        Write("user/doc.xml", content);
        TiXmlDocument document;
        return LoadXmlDocument(document, "user:doc.xml");
    }
    std::string LogText() const { return ReadDisk("log/logfile.txt"); }
};

TEST_F(XmlFileTest, NestingIsBoundedBeforeParsing) {
    EXPECT_TRUE(Load(Nested(kLimit)));
    EXPECT_FALSE(Load(Nested(kLimit + 1)));
    EXPECT_NE(LogText().find("nests deeper than 256 elements"), std::string::npos) << LogText();
    // Deep enough to exhaust the stack if it were parsed.
    EXPECT_FALSE(Load(Nested(60000)));
}

TEST_F(XmlFileTest, CharacterCutShortByTheEndIsReadInsideTheBuffer) {
    // Under AddressSanitizer a read past the text would stop the run here.
    for (const char* tail : {"\xC3", "\xEE", "\xEE\x80", "\xF0", "\xF0\x9F\x98"}) {
        SCOPED_TRACE(testing::PrintToString(tail));
        EXPECT_FALSE(Load(std::string("<settings><windowtitle>x") + tail));
        EXPECT_FALSE(Load(std::string("<settings><windowtitle a='") + tail));
    }
    EXPECT_TRUE(Load("<settings><windowtitle>\xC3\xA9</windowtitle></settings>"));
    // A NUL inside the text ends it for the parser: nothing behind it is read.
    using namespace std::string_literals;
    EXPECT_FALSE(Load("<settings><a>0\xEE\0b></a></settings>"s));
}

TEST_F(XmlFileTest, OversizedDocumentIsRefusedWithALogLine) {
    EXPECT_FALSE(Load("<a>" + std::string(16 * 1024 * 1024, ' ') + "</a>"));
    EXPECT_NE(LogText().find("doc.xml: it is too large"), std::string::npos) << LogText();
}

TEST_F(XmlFileTest, FolderInPlaceOfTheFileFailsAtOnce) {
    std::filesystem::create_directories(m_root / "user/settings.xml");
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlDocument(document, "user:settings.xml"));
    EXPECT_FALSE(LoadXmlDocument(document, Native("user/settings.xml")));
}
