/*
 * Tests FontData's descriptor reader through RecordingFontData, which parses statement text from
 * memory and keeps each error message in order. Each test compares Run's result and the messages
 * it produced with what the statements left in the font: defines, layers, glyph pages, the char
 * map, colours, kerning and loaded images. Pictures come from fonttest::PictureScope, so image
 * commands find only the names a test added.
 */
#include "game/presentation/fontdata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/presentation/fonttestsupport.h"

namespace {

using fonttest::RecordingFontData;
using Messages = std::vector<std::string>;

std::string DefineText(FontData& font, const char16_t* name) {
    const DataElement* value = font.Lookup(name);
    return value ? ToNarrow(DescParserW::FormatValue(*value)) : "<none>";
}

struct CommandCase {
    const char* statement;
    // Messages come in the order reported; several failures give a specific message followed by
    // the general type message.
    Messages messages; // empty: the statement succeeds
};

// Each statement on a font with one layer "L" that has an image of 64 by 32.
TEST(FontData, CommandsCheckTheirParameters) {
    // Image map bounds on the 64 by 32 page: x 60 plus width 4 reaches exactly 64 and passes,
    // while width 5 or y 22 plus height 11 (33) leaves the page. The last case shows that command
    // and layer names ignore case and that hex numbers are read.
    const CommandCase cases[] = {
        {"Define 1abc x", {"Invalid Paramater Type"}},
        {"Define -a x", {"Invalid Paramater Type"}},
        {"Define 'a' x", {"Invalid Paramater Type"}},
        {"Define (a) x", {"Invalid Paramater Type"}},
        {"Frobnicate L", {"Unknown Command"}},
        {"LayerSetAscent L", {"Invalid Number of Parameters"}},
        {"LayerSetAscent L 1 2", {"Invalid Number of Parameters"}},
        {"LayerSetAscent M 1", {"Undefined Layer", "Invalid Paramater Type"}},
        {"LayerSetAscent (L) 1", {"Invalid Paramater Type"}},
        {"LayerSetAscent L x", {"Invalid Paramater Type"}},
        {"LayerSetAscent L +1", {"Invalid Paramater Type"}},
        {"LayerSetDrawMode L 2", {"Invalid Paramater Type"}},
        {"LayerSetDrawMode L -1", {"Invalid Paramater Type"}},
        {"LayerSetDrawMode L 1", {}},
        {"LayerSetOffset L (1 2 3)", {"Invalid Paramater Type"}},
        {"LayerSetColorMult L (1 1 1)", {"Invalid Paramater Type"}},
        {"CreateHorzSpanRectList R (0 0 0) (1)", {"Invalid Paramater Type"}},
        {"SetCharMap ('a' 'b' 'c') ('x' 'y' 'z' 'w')", {"List Size Mismatch"}},
        {"LayerSetCharWidths L ('a') (1 2)", {"List Size Mismatch"}},
        {"LayerRequireTags L Bold", {"Unable to Dereference \"Bold\"", "Invalid Paramater Type"}},
        {"LayerSetImageMap L ('a') ((60 0 4 10))", {}},
        {"LayerSetImageMap L ('a') ((60 0 5 10))", {"Image rectangle out of bounds"}},
        {"LayerSetImageMap L ('a') ((0 22 4 11))", {"Image rectangle out of bounds"}},
        {"LayerSetImageMap L ('a') ((-1 0 4 10))", {"Image rectangle out of bounds"}},
        {"LayerSetImageMap L ('a' 'bc') ((0 0 4 10) (0 0 1 1))", {"Invalid Paramater Type"}},
        {"LayerSetImageMap L ('a') ((0 0 4))", {"Invalid Paramater Type"}},
        {"LayerSetImage L 'nothing'", {"Failed to Load Image"}},
        {"layersetascent l 0x10", {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.statement);
        // A fresh picture scope and font for each case, so no case sees another's layers, pictures
        // or messages.
        fonttest::PictureScope pictures;
        pictures.Add("fonts/page", 64, 32);
        RecordingFontData font;
        ASSERT_TRUE(font.Run("CreateLayer L; LayerSetImage L 'page';"));
        // Run must succeed exactly when no message is expected.
        EXPECT_EQ(font.Run(c.statement), c.messages.empty());
        EXPECT_EQ(font.messages, c.messages);
    }
}

TEST(FontData, DefinesStoreResolvedValuesUnderUpperCaseNames) {
    RecordingFontData font;
    // Names are stored upper case, so "define a 2" replaces A. The list resolves a to 2 when it is
    // defined, and C takes L's resolved list.
    EXPECT_TRUE(font.Run("Define A 1; define a 2; Define W 'x'; Define L (a 'q' 3); Define C L;"));
    EXPECT_EQ(DefineText(font, u"A"), "2");
    EXPECT_EQ(DefineText(font, u"W"), "'x'") << "a word is kept as written";
    EXPECT_EQ(DefineText(font, u"L"), "(2, q, 3)");
    EXPECT_EQ(DefineText(font, u"c"), "(2, q, 3)");
    // A failed redefinition leaves the name undefined.
    EXPECT_FALSE(font.Run("Define L (Missing);"));
    EXPECT_EQ(font.messages,
              (Messages{"Unable to Dereference \"Missing\"", "Invalid Paramater Type"}));
    // The failed Define removed the earlier L instead of keeping it.
    EXPECT_EQ(DefineText(font, u"L"), "<none>");
}

TEST(FontData, HorizontalSpansLaySideBySide) {
    RecordingFontData font;
    // Each width in the second list becomes a rect's third value, and each rect starts where the
    // one before ended: 0, then 0+5=5, then 5+6=11.
    EXPECT_TRUE(font.Run("CreateHorzSpanRectList Strip (0 10 0 20) (5 6 7);"));
    EXPECT_EQ(DefineText(font, u"STRIP"), "((0, 10, 5, 20), (5, 10, 6, 20), (11, 10, 7, 20))");
}

TEST(FontData, CharMapPairsSingleCharacters) {
    RecordingFontData font;
    // A size mismatch applies no pair, so 'a' still maps to itself.
    EXPECT_FALSE(font.Run("SetCharMap ('a' 'b' 'c') ('x' 'y' 'z' 'w');"));
    EXPECT_EQ(font.charMap['a'], 'a');
    // Pairs are applied in order: the bad 'bc' pair is skipped with one message, while 'a'→'x' and
    // 'd'→'z' still take effect.
    EXPECT_FALSE(font.Run("SetCharMap ('a' 'bc' 'd') ('x' 'y' 'z');"));
    EXPECT_EQ(font.messages, Messages{"Invalid Paramater Type"});
    EXPECT_EQ(font.charMap['a'], 'x');
    EXPECT_EQ(font.charMap['b'], 'b');
    EXPECT_EQ(font.charMap['d'], 'z');
}

TEST(FontData, ATakenLayerNameStillAddsALayerAndReadingGoesOn) {
    RecordingFontData font;
    // A duplicate name reports a message but Run still succeeds. A second layer is added, while
    // the name keeps pointing to the first, so only that one gets ascent 7.
    EXPECT_TRUE(font.Run("CreateLayer Body; CreateLayer body; LayerSetAscent Body 7;"));
    EXPECT_EQ(font.messages, Messages{"Layer Already Exists"});
    ASSERT_EQ(font.layers.size(), 2u);
    EXPECT_EQ(font.layerNames.at(u"BODY"), font.layers[0].get());
    EXPECT_EQ(font.layers[0]->ascent, 7);
    EXPECT_EQ(font.layers[1]->ascent, 0);
}

TEST(FontData, ColoursAreComponentsTimes255CutAndWrapped) {
    RecordingFontData font;
    // Each component is multiplied by 255. Mult (1,1,1,0.5) gives FF red, green and blue with
    // alpha 0x7F. In Add, 2.0 gives 510, which lands as 0xFE in red, and 0.5 gives 0x7F in blue.
    EXPECT_TRUE(font.Run("CreateLayer L; LayerSetColorMult L (1, 1, 1, 0.5);"
                         "LayerSetColorAdd L (2.0 0 0.5 0);"));
    EXPECT_EQ(font.layers[0]->colourMult.argb, 0x7FFFFFFFu);
    EXPECT_EQ(font.layers[0]->colourAdd.argb, 0x00FE007Fu);
}

TEST(FontData, AnImageMapNeedsAnImageAndKeepsTheExtentOfTheMoment) {
    fonttest::PictureScope pictures;
    pictures.Add("fonts/page", 64, 32);
    RecordingFontData font;
    // A map before the layer has an image fails with "Layer image not set".
    EXPECT_FALSE(font.Run("CreateLayer L; LayerSetImageMap L ('a') ((0 0 4 10));"));
    EXPECT_EQ(font.messages, Messages{"Layer image not set"});
    EXPECT_FALSE(font.Run("LayerSetImageMap L ('a' 'b') ((0 0 4 10));"));
    EXPECT_EQ(font.messages, Messages{"List Size Mismatch"});

    // Offsets set before the map are used for the extent. 'b' at offset 5 and 8 high gives 13, and
    // the later offset of 20 for 'a' changes its drawOffsetY but not the extent.
    EXPECT_TRUE(font.Run("LayerSetImage L 'page'; LayerSetCharOffsets L ('a' 'b') ((1 2) (0 5));"
                         "LayerSetImageMap L ('a' 'b') ((0 0 4 10) (4 0 4 8));"
                         "LayerSetCharOffsets L ('a') ((0 20));"));
    const CharData* a = font.Glyph(0, 'a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((std::vector<int32_t>{a->srcX, a->srcY, a->srcWidth, a->srcHeight, a->drawOffsetY}),
              (std::vector<int32_t>{0, 0, 4, 10, 20}));
    EXPECT_EQ(font.layers[0]->glyphExtent, 13)
        << "b: 8 high at offset 5; set before the late offset";
}

TEST(FontData, ImagesJoinTheDescriptorsFolderAndLoadOnce) {
    fonttest::PictureScope pictures;
    const auto page = pictures.Add("fonts/sub/page", 8, 8);
    RecordingFontData font;
    // Image names are joined to the descriptor's "fonts/" folder. The define P and the literal
    // name both resolve to one request, and both layers share that texture.
    EXPECT_TRUE(font.Run("Define P 'sub/page'; CreateLayer A; CreateLayer B;"
                         "LayerSetImage A P; LayerSetImage B \"sub/page\";"));
    EXPECT_EQ(fonttest::PictureRequests(), Messages{"fonts/sub/page"});
    EXPECT_EQ(font.layers[0]->image, page);
    EXPECT_EQ(font.layers[1]->image, page);
}

TEST(FontData, KerningIsASignedByteAndNeedsTheFirstCharactersBlock) {
    RecordingFontData font;
    // Kerning before any widths finds no glyph block and creates nothing.
    EXPECT_TRUE(font.Run("CreateLayer L; LayerSetKerningPairs L ('AB' 'CD') (1 2);"));
    EXPECT_EQ(font.Glyph(0, 'A'), nullptr) << "nothing applied";
    // 200 stored as a signed byte reads as -56. 'ABC' is not a pair, but its message comes only
    // after the loop, and 'AC' -3 is still applied.
    EXPECT_FALSE(font.Run("LayerSetCharWidths L ('A') (9);"
                          "LayerSetKerningPairs L ('AB' 'ABC' 'AC') (200 1 -3);"));
    EXPECT_EQ(font.messages, Messages{"Invalid Paramater Type"}) << "after the loop";
    const CharData* a = font.Glyph(0, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->KerningBefore('B'), -56);
    EXPECT_EQ(a->KerningBefore('C'), -3);
}

TEST(FontData, KerningAcrossBlocksAndAStopAtAnEmptyBlock) {
    RecordingFontData font;
    std::u16string text =
        u"CreateLayer L; LayerSetCharWidths L ('A' '\u0410') (1 1);"
        u"LayerSetKerningPairs L ('A\u0410' '\u0410A' '\u0500A' 'AB') (5 -4 1 7);";
    // The text is written as UTF-16 little-endian behind a byte-order mark, so characters beyond
    // ASCII reach the parser intact.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text)
        bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    // The pair from the 0x05 block, which holds no glyphs, stops the command without an error, so
    // 'AB' 7 is never applied.
    EXPECT_TRUE(font.Run(bytes)) << "a pair from an empty block ends the command successfully";
    EXPECT_EQ(font.Glyph(0, 'A')->KerningBefore(0x0410), 5);
    EXPECT_EQ(font.Glyph(0, 0x0410)->KerningBefore('A'), -4);
    EXPECT_EQ(font.Glyph(0, 'A')->KerningBefore('B'), 0) << "after the stop";
}

TEST(FontData, ACopiedLayerOwnsItsGlyphs) {
    RecordingFontData font;
    // CreateLayerFrom copies glyphs and required tags. Later width and kerning changes to Body
    // leave Shadow at 5 and 2, and the tag is stored upper case.
    EXPECT_TRUE(font.Run("CreateLayer Body; LayerSetCharWidths Body ('a') (5);"
                         "LayerSetKerningPairs Body ('ab') (2); LayerRequireTags Body ('bold');"
                         "CreateLayerFrom Shadow Body; LayerSetCharWidths Body ('a') (9);"
                         "LayerSetKerningPairs Body ('ab') (3);"));
    ASSERT_EQ(font.layers.size(), 2u);
    EXPECT_EQ(font.Glyph(1, 'a')->advance, 5);
    EXPECT_EQ(font.Glyph(1, 'a')->KerningBefore('b'), 2);
    EXPECT_EQ(font.layers[1]->requiredTags, std::vector<std::u16string>{u"BOLD"});
    EXPECT_FALSE(font.Run("CreateLayerFrom (x) Body;"));
    EXPECT_EQ(font.messages, Messages{"Invalid Paramater Type"});
}

TEST(FontData, LoadsOnceAndOnlyACleanReadCountsAsLoaded) {
    FontData font;
    // A missing file still returns true from Load, but loaded stays false and the error heading
    // names the path.
    EXPECT_TRUE(font.Load("::/nonexistent/font.txt"));
    EXPECT_FALSE(font.loaded);
    EXPECT_EQ(font.errorHeading, "Font Descriptor Error in ::/nonexistent/font.txt\r\n");
    font.loaded = true;
    // Once loaded is set, Load returns false without reading.
    EXPECT_FALSE(font.Load("::/nonexistent/font.txt"));
}

} // namespace
