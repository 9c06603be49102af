/*
 * Checks ImageFont against small descriptors kept in memory files: loading, metrics, kerned
 * placement, draw order, colour, character maps, layer choice by tag and point size, scaling, the
 * quad cap, failed loads and shared clones. MakeFont registers each descriptor under a new name
 * and builds a font from it. The fixture's Draw clears the recording page, draws at (100, 50) and
 * returns the quads. Widths and metrics are then compared with what reached the page.
 */
#include "game/presentation/imagefont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "engine/files/fileregistry.h"
#include "game/presentation/glyphquads.h"
#include "tests/game/presentation/fonttestsupport.h"

namespace {

using KS50::TColor32;

// Descriptors live in memory under a name per test; UTF-16 so that any code
// can be written.
std::unique_ptr<ImageFont> MakeFont(const std::u16string& descriptor) {
    // A list keeps each string in place as more are added, so the buffers handed to fonts made
    // earlier stay where they were registered.
    static std::list<std::string> files; // registered memory must outlive the fonts
    std::string& bytes = files.emplace_back("\xFF\xFE");
    for (char16_t c : descriptor)
        bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    // The list only grows, so its size gives each call a name no earlier call used.
    const std::string name = "fonttest/font" + std::to_string(files.size()) + ".txt";
    KS50::RegisterMemoryFile(name.c_str(), bytes.data(), bytes.size());
    return std::make_unique<ImageFont>(name);
}

// One layer: A, B, C and U+0100 side by side, "A" kerned against "B" and U+0410.
const std::u16string kBody =
    u"SetDefaultPointSize 10; CreateLayer Body; LayerSetImage Body 'page';"
    u"LayerSetAscent Body 8; LayerSetAscentPadding Body 2; LayerSetLineSpacingOffset Body 3;"
    u"Define Chars ('A' 'B' 'C' '\u0100' '\u0410');"
    u"LayerSetImageMap Body Chars ((0 0 6 10) (6 0 7 10) (13 0 5 10) (18 0 9 12) (27 0 8 10));"
    u"LayerSetCharWidths Body Chars (6 7 5 9 8);"
    u"LayerSetKerningPairs Body ('AB' 'A\u0410') (-2 3);";

class ImageFontTest : public testing::Test {
protected:
    // Glyph draws of the fonts below are recorded on this 64 x 32 texture, which is added before
    // each test.
    void SetUp() override { page = pictures.Add("fonttest/page", 64, 32); }

    // Draws and keeps what reached the page.
    std::vector<GlyphRect> Draw(ImageFont& font, const std::u16string& text, int32_t* advance,
                                TColor32 colour = 0xFFFFFFFFu, bool bytePath = false) {
        // Cleared first so that DrawnSources and page->draws describe this call alone.
        page->draws.clear();
        std::vector<GlyphRect> quads;
        // bytePath selects DrawTextExA, which looks each code up through the byte character map;
        // CodesMapThroughTheCharMapOnBothPaths shows the difference.
        if (bytePath)
            font.DrawTextExA(100, 50, text, &colour, nullptr, &quads, advance);
        else
            font.DrawTextEx(100, 50, text, &colour, nullptr, &quads, advance);
        return quads;
    }
    // The source rectangle's left edge of each draw, in order.
    std::vector<int32_t> DrawnSources() const {
        std::vector<int32_t> lefts;
        for (const KS50::TDrawParams& d : page->draws)
            lefts.push_back(d.source.left);
        return lefts;
    }

    fonttest::PictureScope pictures;
    std::shared_ptr<testsupport::RecordingTexture> page;
};

TEST_F(ImageFontTest, PlacesGlyphsOnTheBaselineWithKerning) {
    auto font = MakeFont(kBody);
    ASSERT_TRUE(font->data->loaded);
    // Height 12 less ascent 8 gives descent 4, and line height is height plus the offset 3, the
    // sums TheBaseMeasuresZeroAndHasNoCopy shows on the base class.
    EXPECT_EQ(font->GetAscent(), 8);
    EXPECT_EQ(font->GetHeight(), 12);
    EXPECT_EQ(font->GetDescent(), 4);
    EXPECT_EQ(font->GetAscentPadding(), 2);
    EXPECT_EQ(font->GetLineHeight(), 15);
    int32_t advance = -1;
    const auto quads = Draw(*font, u"ABC", &advance);
    ASSERT_EQ(quads.size(), 3u);
    // The first glyph's top is the baseline 50 less the ascent 8, so y is 42, and its size is A's
    // 6 x 10 image rectangle.
    EXPECT_EQ((std::vector<int32_t>{quads[0].x, quads[0].y, quads[0].width, quads[0].height}),
              (std::vector<int32_t>{100, 42, 6, 10}));
    EXPECT_EQ(quads[1].x, 104) << "A's 6 less the kerning of 2";
    // C follows B's full width of 7, so 104 + 7 = 111; the advance is 6 - 2 + 7 + 5 = 16.
    EXPECT_EQ(quads[2].x, 111);
    EXPECT_EQ(advance, 16);
    EXPECT_EQ(font->GetTextWidth(u"ABC"), 16);
    // These are the image-map x values of A, B and C.
    EXPECT_EQ(DrawnSources(), (std::vector<int32_t>{0, 6, 13}));
    const KS50::TDrawParams& b = page->draws[1];
    // transform[2] carries the glyph's placement, the same x and y as its quad.
    EXPECT_EQ(b.transform[2].x, 104.0f);
    EXPECT_EQ(b.transform[2].y, 42.0f);
    EXPECT_EQ(b.source.Height(), 10);
}

TEST_F(ImageFontTest, AnEmptyTextDrawsNothingAndALineFeedIsAGlyph) {
    // The line feed gets a width of 4 like any other code, so A\nC measures 6 + 4 + 5 = 15 and
    // draws three quads.
    auto font = MakeFont(kBody + u"LayerSetCharWidths Body ('\n') (4);");
    int32_t advance = -1;
    EXPECT_TRUE(Draw(*font, u"", &advance).empty());
    // The advance is written even when nothing is drawn, replacing the -1.
    EXPECT_EQ(advance, 0);
    EXPECT_TRUE(page->draws.empty());
    EXPECT_EQ(Draw(*font, u"A\nC", &advance).size(), 3u);
    EXPECT_EQ(advance, 15);
    EXPECT_EQ(font->GetTextWidth(u"A\nC"), 15);
}

TEST_F(ImageFontTest, GlyphsDrawByOrderKeyThenTextOrder) {
    // Shadow is built from Body with base order -10 and a black colour, so each letter gives two
    // draws, told apart by a red of 0.
    auto font = MakeFont(kBody + u"LayerSetCharOrders Body ('A' 'B' 'C') (200 -300 0);"
                                 u"CreateLayerFrom Shadow Body; LayerSetBaseOrder Shadow -10;"
                                 u"LayerSetColorMult Shadow (0 0 0 1);");
    int32_t advance = 0;
    Draw(*font, u"ABCA", &advance);
    // B's -300 and its shadow's -310 share bucket 0 in text and layer order;
    // A's 200 and 190 both hold at 255.
    std::vector<std::pair<int32_t, bool>> drawn; // source left, drawn black
    for (const KS50::TDrawParams& d : page->draws)
        drawn.emplace_back(d.source.left, d.red == 0.0f);
    // C's shadow key -10 lands below C's own 0, which sits in bucket 128, so for C alone the
    // shadow is drawn first.
    const std::vector<std::pair<int32_t, bool>> expected = {{6, false},  {6, true},  {13, true},
                                                            {13, false}, {0, false}, {0, true},
                                                            {0, false},  {0, true}};
    EXPECT_EQ(drawn, expected);
    // Keys saturate: 127 and above land in 255, -128 and below in 0, and 0 in 128, as key + 128
    // held to 0..255 would give.
    EXPECT_EQ(GlyphQuadBuffer::BucketOf(200), 255);
    EXPECT_EQ(GlyphQuadBuffer::BucketOf(127), 255);
    EXPECT_EQ(GlyphQuadBuffer::BucketOf(-300), 0);
    EXPECT_EQ(GlyphQuadBuffer::BucketOf(-128), 0);
    EXPECT_EQ(GlyphQuadBuffer::BucketOf(0), 128);
}

struct ColourCase {
    const char16_t* layerColours;
    TColor32 text;
    TColor32 expected;
};

TEST_F(ImageFontTest, GlyphColoursMultiplyAndAddPerChannel) {
    // With no layer colours the text colour passes through unchanged. A multiplier of 0.502 takes
    // alpha 255 to about 128 (0x80). Adding 0.251 of 255, about 64, to red 0xF0 gives 240 + 64 =
    // 304, which is held at 0xFF.
    const ColourCase cases[] = {
        {u"", 0x80C0A020u, 0x80C0A020u},
        {u"LayerSetColorMult Body (1 1 1 0.502);", 0xFFFFFFFFu, 0x80FFFFFFu},
        {u"LayerSetColorAdd Body (0.251 0 0 0);", 0xFFF00000u, 0xFFFF0000u},
        {u"LayerSetColorMult Body (0.5 0 1 1); LayerSetColorAdd Body (0 0.1 0 0);", 0xFF808080u,
         0xFF3F1980u},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.expected.argb);
        auto font = MakeFont(kBody + c.layerColours);
        int32_t advance = 0;
        Draw(*font, u"A", &advance, c.text);
        ASSERT_EQ(page->draws.size(), 1u);
        const KS50::TDrawParams& d = page->draws[0];
        EXPECT_NEAR(d.red * 255.0f, c.expected.GetRed(), 0.01f);
        EXPECT_NEAR(d.green * 255.0f, c.expected.GetGreen(), 0.01f);
        EXPECT_NEAR(d.blue * 255.0f, c.expected.GetBlue(), 0.01f);
        EXPECT_NEAR(d.alpha * 255.0f, c.expected.GetAlpha(), 0.01f);
    }
}

TEST_F(ImageFontTest, CodesMapThroughTheCharMapOnBothPaths) {
    auto font = MakeFont(kBody + u"SetCharMap ('\u00E9') ('B');");
    // charMap is indexed by byte value; entry 0 is set directly, so U+0100 gets a different glyph
    // on each path.
    font->data->charMap[0] = 'C';
    EXPECT_EQ(font->GetCharWidth(0x00E9), 7);
    EXPECT_EQ(font->GetByteWidth(0x00E9), 7);
    EXPECT_EQ(font->GetCharWidthA(0x00E9), 7);
    EXPECT_EQ(font->GetCharWidth(0x0100), 9) << "glyph page 1 directly";
    EXPECT_EQ(font->GetByteWidth(0x0100), 5) << "low byte 0 through the map";
    EXPECT_EQ(font->GetTextWidthA(u"\u0100\u00E9"), 12);
    int32_t advance = 0;
    Draw(*font, u"\u0100\u00E9", &advance);
    // The wide path draws U+0100's own glyph at 18 and é as B at 6.
    EXPECT_EQ(DrawnSources(), (std::vector<int32_t>{18, 6}));
    Draw(*font, u"\u0100\u00E9", &advance, 0xFFFFFFFFu, true);
    // The byte path draws U+0100 as C at 13 instead, and the advance is 5 + 7 = 12, the same as
    // GetTextWidthA.
    EXPECT_EQ(DrawnSources(), (std::vector<int32_t>{13, 6}));
    EXPECT_EQ(advance, 12);
}

TEST_F(ImageFontTest, KerningAcrossBlocksComesFromTheSecondCodesPage) {
    auto font = MakeFont(kBody);
    // GetCharPairWidth takes the code being measured first and the one before it second: U+0410's
    // 8 plus the A to U+0410 kerning of 3 gives 11, so A then U+0410 measures 6 + 11 = 17.
    EXPECT_EQ(font->GetCharPairWidth(0x0410, 'A'), 11);
    EXPECT_EQ(font->GetTextWidth(u"A\u0410"), 17);
    EXPECT_EQ(font->GetCharPairWidth('C', 'A'), 5) << "no page for C's block in A: no kerning";
    EXPECT_EQ(font->GetCharPairWidth(0x0500, 'A'), 0) << "no glyph page";
}

TEST_F(ImageFontTest, TagsCompareUpperCasedAndOnlyMarkTheLayersStale) {
    auto font = MakeFont(kBody + u"CreateLayerFrom Bold Body; LayerRequireTags Bold ('bold');"
                                 u"LayerSetCharWidths Bold ('A') (20);");
    EXPECT_EQ(font->GetCharWidth('A'), 6);
    EXPECT_FALSE(font->RemoveTag("bold"));
    // Removing a tag that is absent changes nothing, so the layers stay valid.
    EXPECT_TRUE(font->layersValid);
    EXPECT_TRUE(font->AddTag("bold"));
    EXPECT_TRUE(font->HasTag("BOLD"));
    EXPECT_TRUE(font->HasTag("bold"));
    // Tags are compared upper-cased, so Bold duplicates bold and AddTag reports false.
    EXPECT_FALSE(font->AddTag("Bold"));
    // Adding the tag only clears layersValid; the next width query rebuilds the active layers, and
    // A then measures 20 from Bold.
    EXPECT_FALSE(font->layersValid);
    EXPECT_EQ(font->GetCharWidth('A'), 20);
    EXPECT_TRUE(font->RemoveTag("BOLD"));
    EXPECT_EQ(font->GetCharWidth('A'), 6);
}

TEST_F(ImageFontTest, PointRangesSelectLayersAndMetricsWaitForAWidthCall) {
    auto font = MakeFont(kBody + u"LayerPointRange Body 10 20;"
                                 u"CreateLayer Open; LayerPointRange Open 10 -1;");
    // Ranges include both ends, and Open's upper bound of -1 leaves it unbounded above: 21 and
    // 1000 keep only Open, and 9 matches neither layer.
    const std::pair<int32_t, size_t> cases[] = {{10, 2}, {20, 2}, {21, 1}, {1000, 1}, {9, 0}};
    for (const auto& [size, active] : cases) {
        font->SetPointSize(size);
        font->UpdateActiveLayers();
        EXPECT_EQ(font->activeLayers.size(), active) << "point size " << size;
    }
    font->SetPointSize(10);
    // SetPointSize alone does not refresh metrics; a width call does, even one for empty text.
    font->GetTextWidth(u"");
    EXPECT_EQ(font->GetAscent(), 8);
    font->SetPointSize(21);
    EXPECT_EQ(font->GetAscent(), 8) << "stale until a width or draw call";
    font->GetTextWidth(u"A");
    // At 21 only Open is active, and it sets no ascent, so the ascent reads 0.
    EXPECT_EQ(font->GetAscent(), 0);
}

TEST_F(ImageFontTest, AScaledLayerScalesPlacementAdvancesAndMetrics) {
    // Body at point size 20 under the default of 10 scales by 0.5: ascent 8 becomes 4 and height
    // 12 becomes 6.
    auto font = MakeFont(kBody + u"LayerSetPointSize Body 20;");
    EXPECT_EQ(font->GetAscent(), 4);
    EXPECT_EQ(font->GetHeight(), 6);
    EXPECT_EQ(font->GetTextWidth(u"AB"), 3 + 2) << "6/2, then (7 - 2)/2";
    int32_t advance = 0;
    const auto quads = Draw(*font, u"AB", &advance);
    ASSERT_EQ(quads.size(), 2u);
    // y is 50 less the scaled ascent 4, and A's 6 x 10 rectangle becomes 3 x 5.
    EXPECT_EQ((std::vector<int32_t>{quads[0].x, quads[0].y, quads[0].width, quads[0].height}),
              (std::vector<int32_t>{100, 46, 3, 5}));
    EXPECT_EQ(quads[1].x, 102) << "3, less the kerning 2 times 0.5";
    EXPECT_EQ(advance, 5);
    // The scale shows in the first axis of the draw transform.
    EXPECT_FLOAT_EQ(page->draws[0].transform[0].x, 0.5f);
}

TEST_F(ImageFontTest, DrawsAtMost4096QuadsAndStopsTheAdvanceThere) {
    auto font = MakeFont(kBody);
    int32_t advance = 0;
    // kBody has no A-A kerning, so each drawn A adds exactly 6, and the 904 letters past the cap
    // add nothing.
    const auto quads = Draw(*font, std::u16string(5000, u'A'), &advance);
    EXPECT_EQ(quads.size(), 4096u);
    EXPECT_EQ(page->draws.size(), 4096u);
    EXPECT_EQ(advance, 4096 * 6);
}

TEST_F(ImageFontTest, AFontThatDidNotLoadMeasuresNothingAndDrawsNothing) {
    // Body has no layer named Missing, so this command leaves data->loaded false.
    auto font = MakeFont(kBody + u"LayerSetAscent Missing 1;");
    EXPECT_FALSE(font->data->loaded);
    EXPECT_EQ(font->GetTextWidth(u"ABC"), 0);
    EXPECT_EQ(font->GetTextWidthA(u"ABC"), 0);
    EXPECT_EQ(font->GetAscent() + font->GetHeight() + font->GetLineHeight(), 0);
    int32_t advance = -1;
    EXPECT_TRUE(Draw(*font, u"ABC", &advance).empty());
    EXPECT_EQ(advance, 0);
    EXPECT_TRUE(page->draws.empty());
}

TEST_F(ImageFontTest, ClonesShareTheDescriptorData) {
    auto font = MakeFont(kBody);
    // The raw pointer is read before the reset; the clone's share keeps the data alive afterwards.
    FontData* data = font->data;
    std::unique_ptr<TMyFont> copy = font->Clone();
    EXPECT_EQ(data->shareCount, 2);
    font.reset();
    EXPECT_EQ(data->shareCount, 1);
    EXPECT_EQ(copy->GetTextWidth(u"AB"), 11);
    EXPECT_EQ(copy->GetAscent(), 8);
    // The define is found although it was named Chars, and it comes back as text; a name never
    // defined gives empty text.
    EXPECT_EQ(static_cast<ImageFont&>(*copy).GetDefineText("chars"), u"(A, B, C, \u0100, \u0410)");
    EXPECT_EQ(static_cast<ImageFont&>(*copy).GetDefineText("none"), u"");
}

TEST(TMyFont, TheBaseMeasuresZeroAndHasNoCopy) {
    // The base class derives descent as height less ascent (10 - 7 = 3) and line height as height
    // plus lineSpacingOffset (10 + 2 = 12), but measures every text and pair as 0 and has no
    // clone.
    TMyFont font;
    font.height = 10;
    font.ascent = 7;
    font.lineSpacingOffset = 2;
    EXPECT_EQ(font.GetDescent(), 3);
    EXPECT_EQ(font.GetLineHeight(), 12);
    EXPECT_EQ(font.GetTextWidth(u"abc") + font.GetCharPairWidth(u'a', u'b'), 0);
    EXPECT_EQ(font.Clone(), nullptr);
}

} // namespace
