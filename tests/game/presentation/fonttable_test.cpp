/*
 * Tests TFontTable and ImageFont. The first test registers descriptors and a font list as
 * in-memory files and checks which entries become fonts and how ids are matched. The DemoFonts
 * fixture gives each demo font's page a 256 by 256 recording picture, so ImageFont loads the real
 * descriptors and its draws can be counted and inspected.
 */
#include "game/presentation/fonttable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/files/fileregistry.h"
#include "game/presentation/imagefont.h"
#include "tests/game/presentation/fonttestsupport.h"

namespace {

// Registers text's bytes as an in-memory file under name.
void Register(const char* name, const std::string& text) {
    KS50::RegisterMemoryFile(name, text.data(), text.size());
}

TEST(TFontTable, KeepsTheLaterFontOfAnIdAndComparesIdsExactly) {
    static const std::string one = "CreateLayer L; LayerSetCharWidths L ('x') (3);";
    static const std::string two = "CreateLayer L; LayerSetCharWidths L ('x') (4);";
    // The list has two "a" entries, a font without an id, a non-font element, a "default" font and
    // a font without a name.
    static const std::string table =
        "<fonts><font id=\"a\" name=\"tabletest/one.txt\"/><font id=\"a\" "
        "name=\"tabletest/two.txt\"/><font name=\"tabletest/one.txt\"/><other id=\"b\" "
        "name=\"tabletest/one.txt\"/><font id=\"default\" name=\"tabletest/one.txt\"/>"
        "<font id=\"noname\"/></fonts>";
    Register("tabletest/one.txt", one);
    Register("tabletest/two.txt", two);
    Register("tabletest/fonts.xml", table);
    TFontTable* fonts = TFontTable::Instance();
    fonts->Load("tabletest/fonts.xml");
    ASSERT_NE(fonts->GetFont("a"), nullptr);
    EXPECT_EQ(fonts->GetFont("a")->GetCharWidth('x'), 4);
    // A font without an id is stored under the empty id and keeps the earlier width 3.
    ASSERT_NE(fonts->GetFont(""), nullptr) << "no id is the empty id";
    EXPECT_EQ(fonts->GetFont("")->GetCharWidth('x'), 3);
    EXPECT_EQ(fonts->GetFont("b"), nullptr) << "only font elements count";
    // Ids are compared exactly, so "Default" misses "default".
    EXPECT_EQ(fonts->GetFont("Default"), nullptr);
    TMyFont* unnamed = fonts->GetFont("noname");
    ASSERT_NE(unnamed, nullptr) << "a font exists even when its descriptor does not load";
    // The nameless font exists with width, height and ascent all 0.
    EXPECT_EQ(unnamed->GetCharWidth('x') + unnamed->GetHeight() + unnamed->GetAscent(), 0);
    fonts->Destroy();
    // Destroy empties the table, and loading a missing list afterwards adds no fonts.
    EXPECT_EQ(TFontTable::Instance()->GetFont("default"), nullptr);
    TFontTable::Instance()->Load("tabletest/missing.xml");
    EXPECT_EQ(TFontTable::Instance()->GetFont("a"), nullptr);
    TFontTable::Instance()->Destroy();
}

// The demo content's fonts, with stand-in pages as large as the largest page.
class DemoFonts : public testing::Test {
protected:
    // Page names are the folder plus id plus "page", the names the demo descriptors ask for.
    void SetUp() override {
        for (const char* id : {"default", "numbers", "title", "small"})
            pages[id] = pictures.Add(Folder() + id + "page", 256, 256);
    }
    static std::string Folder() { return "::" QX_SOURCE_DIR "/assets/fonts/"; }

    fonttest::PictureScope pictures;
    std::map<std::string, std::shared_ptr<testsupport::RecordingTexture>> pages;
};

TEST_F(DemoFonts, EveryDescriptorLoadsWithTwoLayers) {
    for (const char* id : {"default", "numbers", "title", "small"}) {
        SCOPED_TRACE(id);
        ImageFont font(Folder() + id + ".txt");
        EXPECT_TRUE(font.data->loaded);
        EXPECT_EQ(font.activeLayers.size(), 2u);
        EXPECT_GT(font.GetHeight(), 0);
        EXPECT_GT(font.GetAscent(), 0);
        EXPECT_GT(font.GetCharWidth('0'), 0);
    }
}

TEST_F(DemoFonts, DefaultMeasuresWhatItDrawsAndShadowsLieUnderTheBody) {
    ImageFont font(Folder() + "default.txt");
    ASSERT_TRUE(font.data->loaded);
    // Every printable ASCII character has a width.
    for (char16_t c = 32; c <= 126; ++c)
        EXPECT_GT(font.GetCharWidth(c), 0) << char(c);
    const std::u16string line = u"The quick brown fox: 42 Tiles, AVA & WAY.";
    const KS50::TColor32 white = 0xFFFFFFFFu;
    int32_t advance = 0;
    std::vector<GlyphRect> quads;
    font.DrawTextEx(10, 40, line, &white, nullptr, &quads, &advance);
    // The advance returned by drawing matches the width measurement.
    EXPECT_EQ(advance, font.GetTextWidth(line));
    EXPECT_LT(font.GetTextWidth(u"AV"), font.GetCharWidth('A') + font.GetCharWidth('V'))
        << "kerned";
    const auto& draws = pages["default"]->draws;
    ASSERT_EQ(draws.size(), 2 * line.size());
    for (size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(draws[i].red, i < line.size() ? 0.0f : 1.0f) << "draw " << i;
}

} // namespace
