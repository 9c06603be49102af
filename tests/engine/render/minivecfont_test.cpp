// Vector fonts: the ".mvec" table, metrics, damaged files and the font cache
// with its fallbacks.

#include <gtest/gtest.h>

#include <list>

#include "engine/base/log.h"
#include "engine/files/fileregistry.h"
#include "engine/render/minivecfont.h"
#include "engine/render/textgraphic.h"
#include "tests/engine/render/mvecbuilder.h"
#include "tests/support/tempfolder.h"

namespace {

using namespace KS50;
using testsupport::BuildMvec;
using testsupport::MvecGlyph;

// A filled square outline used for every test glyph; Rectangle(0, -1280, 1280, 0) matches the
// 10-unit box of the glyphs below at 128 font units per unit.
std::vector<uint8_t> Square() {
    return testsupport::ShapeStream().FillLeft(1).Rectangle(0, -1280, 1280, 0).End().bytes;
}

// 'W' 10 units tall, 'g' 2 below the line, '_' 5 below (left out of the
// descent), and a glyph outside the margins.
std::vector<MvecGlyph> Glyphs() {
    // Fields per glyph: code, x minimum, x maximum, y minimum, y maximum, advance and outline, in
    // font units where 128 make one unit and negative y lies above the line, so 'A' advances 1408
    // / 128 = 11.
    return {{'A', 0, 1280, -1280, 0, 1408, Square()},
            {'W', 0, 1280, -1280, 0, 1536, Square()},
            {'_', 0, 1280, 0, 640, 1280, Square()},
            {'g', 0, 1280, -640, 256, 1280, Square()},
            {0x1C4, 0, 1280, -2560, 0, 1280, Square()}};
}

TEST(MiniVecFont, ReadsTheTableAndMetrics) {
    const TMiniVecFont font(BuildMvec(Glyphs()));
    // Indices follow the order the glyphs were listed in.
    ASSERT_EQ(font.GetGlyphCount(), 5);
    EXPECT_FALSE(font.IsDamaged());
    EXPECT_EQ(font.FindGlyph('W'), 1);
    EXPECT_EQ(font.FindGlyph('B'), -1); // between two stored codes
    EXPECT_EQ(font.FindGlyph(0x1C4), 4);
    EXPECT_FLOAT_EQ(font.GetAdvance(0), 11.0f);
    EXPECT_FLOAT_EQ(font.GetXMax(1), 10.0f);
    // Ascent is 10, the height of 'W', although glyph 0x1C4 reaches 20; descent 2 is 'g''s 256 /
    // 128.
    EXPECT_FLOAT_EQ(font.GetAscent(), 10.0f);
    EXPECT_FLOAT_EQ(font.GetDescent(), 2.0f); // '_' does not count
    // Margins scale with ascent plus descent, 12: 0.15 * 12 / 0.8 = 2.25 above and 0.05 * 12 / 0.8
    // = 0.75 below.
    EXPECT_FLOAT_EQ(font.GetMargin(true), 0.15f * 12.0f / 0.8f);
    EXPECT_FLOAT_EQ(font.GetMargin(false), 0.05f * 12.0f / 0.8f);
    EXPECT_FLOAT_EQ(TMiniVecFont::GetContentFraction(), 0.8f);
    // Inside the margins the factor is 1; the tall glyph shrinks to the top.
    EXPECT_FLOAT_EQ(font.GetHeightFactor(1), 1.0f);
    // Glyph 0x1C4 is 20 tall against 10 + 2.25 of room, a factor of 0.6125.
    EXPECT_FLOAT_EQ(font.GetHeightFactor(4), (10.0f + 0.15f * 12.0f / 0.8f) / 20.0f);
    // '_' reaches 5 below against a bottom of 2 + 0.75.
    EXPECT_FLOAT_EQ(font.GetHeightFactor(2), (2.0f + 0.75f) / 5.0f);
    // Index 5 is past the last glyph and -1 is no glyph: no outline, and a factor of 1.
    EXPECT_EQ(font.GetGlyphOutline(5), nullptr);
    EXPECT_FLOAT_EQ(font.GetHeightFactor(-1), 1.0f);
    EXPECT_EQ(font.GetGlyphOutline(0)[0], 2);
}

TEST(MiniVecFont, NotMvc4GivesAnEmptyFont) {
    std::vector<uint8_t> bytes = BuildMvec(Glyphs());
    // Changing the fourth signature byte is not damage: the font is simply empty, with zero
    // metrics.
    bytes[3] = '3';
    const TMiniVecFont font(bytes);
    EXPECT_EQ(font.GetGlyphCount(), 0);
    EXPECT_FALSE(font.IsDamaged());
    EXPECT_EQ(font.FindGlyph('A'), -1);
    EXPECT_FLOAT_EQ(font.GetAscent(), 0.0f);
}

TEST(MiniVecFont, CountsAndOffsetsOutsideTheFileAreDamage) {
    struct Case {
        const char* name;
        void (*spoil)(std::vector<uint8_t>&);
    };
    // Each case makes the header or table promise more than the file holds: a table cut after
    // three of five 18-byte entries behind the 12-byte header, a glyph count far beyond the table,
    // the first glyph's outline offset (four bytes at 14 within its entry, low byte first) set to
    // the file size, and a file of 8 bytes.
    const Case cases[] = {
        {"cut inside the table", [](std::vector<uint8_t>& b) { b.resize(12 + 18 * 3); }},
        {"count larger than the table", [](std::vector<uint8_t>& b) { b[4] = 0xFF, b[5] = 0x7F; }},
        {"offset at the end",
         [](std::vector<uint8_t>& b) {
             const uint32_t size = static_cast<uint32_t>(b.size());
             for (int i = 0; i < 4; ++i)
                 b[12 + 14 + i] = static_cast<uint8_t>(size >> (8 * i));
         }},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = BuildMvec(Glyphs());
        c.spoil(bytes);
        const TMiniVecFont font(bytes);
        // Any of these marks the font damaged and drops every glyph rather than keeping the
        // readable ones.
        EXPECT_TRUE(font.IsDamaged());
        EXPECT_EQ(font.GetGlyphCount(), 0);
        EXPECT_EQ(font.GetGlyphOutline(0), nullptr);
    }
}

TEST(MiniVecFont, BuiltInFontCoversLatinText) {
    // The built-in data is copied into a vector of its own.
    const TMiniVecFont font(
        std::vector<uint8_t>(GetBuiltInFontData(), GetBuiltInFontData() + GetBuiltInFontSize()));
    EXPECT_FALSE(font.IsDamaged());
    // At least 400 glyphs, covering every printable ASCII code from 32 to 126 and the listed codes
    // beyond.
    EXPECT_GE(font.GetGlyphCount(), 400);
    for (uint32_t code = 32; code < 127; ++code)
        EXPECT_GE(font.FindGlyph(code), 0) << code;
    for (uint32_t code : {0xE9u, 0x159u, 0x20ACu, 0xADu})
        EXPECT_GE(font.FindGlyph(code), 0);
    EXPECT_GT(font.GetAscent(), 0.0f);
    EXPECT_GT(font.GetDescent(), 0.0f);
}

// Each test points the log at a temporary folder and installs its own cache as the shared
// instance; TearDown removes the instance and the registered files before closing the log, so no
// test sees another's fonts.
class FontCache : public ::testing::Test {
protected:
    void SetUp() override {
        OpenLog(logs.Path().c_str());
        TMiniVecFontCache::SetInstance(&cache);
    }
    void TearDown() override {
        TMiniVecFontCache::SetInstance(nullptr);
        ClearFileRegistry();
        OpenLog(nullptr);
    }
    void Register(const char* name, const std::vector<uint8_t>& bytes) {
        // A list never moves an element once added, so the pointer given to RegisterMemoryFile
        // stays valid however many files follow.
        files.push_back(bytes);
        RegisterMemoryFile(name, files.back().data(), files.back().size());
    }
    std::string Log() const { return logs.Read("logfile.txt"); }

    testsupport::TempFolder logs;
    TMiniVecFontCache cache;
    std::list<std::vector<uint8_t>> files;
};

TEST_F(FontCache, MissingFontsFallBackSilently) {
    // No "fonts/default.mvec": the built-in font.
    const TMiniVecFont* builtIn = TMiniVecFontCache::Get("fonts/none.mvec");
    ASSERT_NE(builtIn, nullptr);
    // The same glyph count as a font built from the built-in data.
    EXPECT_EQ(builtIn->GetGlyphCount(),
              TMiniVecFont(std::vector<uint8_t>(GetBuiltInFontData(),
                                                GetBuiltInFontData() + GetBuiltInFontSize()))
                  .GetGlyphCount());
    // With it: that font, under the missing name; asked again, the same object.
    Register("fonts/default.mvec", BuildMvec(Glyphs()));
    const TMiniVecFont* fallback = TMiniVecFontCache::Get("fonts/other.mvec");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetGlyphCount(), 5);
    ClearFileRegistry();
    // The cache keys by the requested name: with the registry cleared, the same object comes back.
    EXPECT_EQ(TMiniVecFontCache::Get("fonts/other.mvec"), fallback);
    // Neither fallback writes a line mentioning Font.
    EXPECT_EQ(Log().find("Font"), std::string::npos) << Log();
}

TEST_F(FontCache, DamagedFontFallsBackWithOneLine) {
    std::vector<uint8_t> lying = BuildMvec(Glyphs());
    // A glyph count of 200 exceeds the five-entry table, so the file is damaged.
    lying[4] = 200;
    Register("fonts/lying.mvec", lying);
    Register("fonts/default.mvec", BuildMvec(Glyphs()));
    const TMiniVecFont* font = TMiniVecFontCache::Get("fonts/lying.mvec");
    ASSERT_NE(font, nullptr);
    // The damaged font is replaced by fonts/default.mvec with its 5 glyphs.
    EXPECT_EQ(font->GetGlyphCount(), 5);
    const std::string log = Log();
    EXPECT_NE(log.find("Font file fonts/lying.mvec is damaged"), std::string::npos) << log;
    // Searching from just past the first match finds no second "Font file" line.
    EXPECT_EQ(log.find("Font file", log.find("Font file") + 1), std::string::npos) << log;
}

TEST_F(FontCache, DefaultNameIsTheBuiltInFont) {
    Register("fonts/default.mvec", BuildMvec(Glyphs()));
    // "__DEFAULT" names the built-in font even when fonts/default.mvec is registered.
    EXPECT_GE(TMiniVecFontCache::Get("__DEFAULT")->GetGlyphCount(), 400);
}

TEST_F(FontCache, FontHasGlyphConsultsTheDefaultOnlyWhenAllowed) {
    std::vector<MvecGlyph> own = {{'W', 0, 128, -128, 0, 128, Square()},
                                  {'x', 0, 128, -128, 0, 128, Square()}};
    Register("fonts/own.mvec", BuildMvec(own));
    Register("fonts/default.mvec", BuildMvec(Glyphs()));
    // 'x' is in the font itself; 'A' is only in fonts/default.mvec, found only when the last
    // argument allows the default; 'Z' is in neither.
    EXPECT_TRUE(TTextGraphic::FontHasGlyph("fonts/own.mvec", 'x', false));
    EXPECT_FALSE(TTextGraphic::FontHasGlyph("fonts/own.mvec", 'A', false));
    EXPECT_TRUE(TTextGraphic::FontHasGlyph("fonts/own.mvec", 'A', true));
    EXPECT_FALSE(TTextGraphic::FontHasGlyph("fonts/own.mvec", 'Z', true));
}

} // namespace
