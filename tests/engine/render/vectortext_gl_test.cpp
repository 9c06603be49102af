// Vector text on Mesa's software OpenGL: the rasteriser's calibration, glyph
// spans drawn as lines against the same spans written into pixels, and a
// paragraph compared with a reference image.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/render/minivecfont.h"
#include "engine/render/pngcodec.h"
#include "engine/render/qxminivecdraw.h"
#include "engine/render/textgraphic.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"
#include "tests/support/tempfolder.h"

namespace {

using namespace KS50;

constexpr int32_t kWidth = 400, kHeight = 160;
const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

class VectorTextGl : public testsupport::GlRenderTest {
protected:
    VectorTextGl() : GlRenderTest("vector text", kWidth, kHeight) {}
    void SetUp() override {
        OpenLog(logs.Path().c_str());
        GlRenderTest::SetUp();
        TMiniVecFontCache::SetInstance(&fonts);
        // Calibrated afresh on this device.
        TQxMiniVecDraw::Destroy();
    }
    void TearDown() override {
        TQxMiniVecDraw::Destroy();
        TMiniVecFontCache::SetInstance(nullptr);
        SetSetting("debugtextcalibration", "0");
        GlRenderTest::TearDown();
        OpenLog(nullptr);
    }
    // One frame on black with the text drawn at (x, y); the frame read back.
    std::vector<uint32_t> DrawText(TTextGraphic& text, float x, float y) {
        TQxMiniVecDraw::Instance();
        return Frame([&] { text.Draw(TVec2(x, y), -1, 1.0f, 1.0f, TTextureRef()); });
    }
    int Count(const std::string& text) const {
        const std::string log = logs.Read("logfile.txt");
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    testsupport::TempFolder logs;
    TMiniVecFontCache fonts;
};

uint32_t Grey(uint32_t pixel) {
    return ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3;
}

TEST_F(VectorTextGl, CalibrationFindsOffsetsOnThisDevice) {
    SetSetting("debugtextcalibration", "1");
    TQxMiniVecDraw* drawer = TQxMiniVecDraw::Instance();
    EXPECT_TRUE(drawer->IsEnabled());
    EXPECT_EQ(drawer->GetBatchSize(), TQxMiniVecDraw::kFullBatch);
    EXPECT_EQ(Count("TEXT CALIBRATION pass 1"), 1);
    EXPECT_EQ(Count("TEXT CALIBRATION PIXELS x1: "), 128);
    EXPECT_GE(Count("TEXT CALIBRATION SUCCESS: "), 1);
    const auto offsets = drawer->GetOffsets();
    std::printf("calibrated offsets: start %.2f end %.2f y %.2f\n", offsets[0], offsets[1],
                offsets[2]);
}

// The GL lines light exactly the pixels the spans cover fully, and none
// where the spans are empty; the stems have ink and the counters none.
TEST_F(VectorTextGl, GlyphSpansDrawAsTheirCoverageSays) {
    const int32_t size = 48;
    auto text = TTextGraphic::Create("Hamburgefonstiv", 390, 100, 0, "", size, &kWhite);
    const auto frame = DrawText(*text, 4.0f, 10.0f);
    auto target = testsupport::BlankSurface(kWidth, kHeight);
    TQxMiniVecDraw::Instance()->m_clearTarget = true;
    text->Draw(TVec2(4.0f, 10.0f), -1, 1.0f, 1.0f, target);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(target->LockRead(pixels, pitch));
    int full = 0, unlit = 0, stray = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t expected = pixels[y * pitch + x].GetRed();
            const uint32_t drawn = Grey(frame[static_cast<size_t>(y) * kWidth + x]);
            full += expected == 255;
            unlit += expected == 255 && drawn < 250;
            stray += expected == 0 && drawn != 0;
        }
    target->Unlock();
    EXPECT_GT(full, 500);
    EXPECT_EQ(unlit, 0);
    EXPECT_EQ(stray, 0);
    // Probes from the glyphs' own geometry: the middle of H's left stem and of o's counter.
    const TMiniVecFont& font = *TMiniVecFontCache::Get("__DEFAULT");
    const TTextLine& line = text->GetLine(0);
    const float scale = line.runs[0].scale / 4.0f; // pixels per font unit
    const float originX = 4.0f + line.xFraction, baseline = 10.0f + line.baseline / 4.0f;
    const int32_t h = font.FindGlyph('H');
    const float stemX = originX + (font.GetXMin(h) + 4.9f) * scale;
    const float middleY = baseline + font.GetYMin(h) * scale / 2.0f;
    EXPECT_GT(Grey(frame[static_cast<size_t>(middleY) * kWidth + static_cast<size_t>(stemX)]),
              200u);
    float pen = 0.0f;
    for (char c : std::string("Hamburgef"))
        pen += font.GetAdvance(font.FindGlyph(c));
    const int32_t o = font.FindGlyph('o');
    const float counterX = originX + (pen + (font.GetXMin(o) + font.GetXMax(o)) / 2.0f) * scale;
    const float counterY = baseline + (font.GetYMin(o) + font.GetYMax(o)) / 2.0f * scale;
    EXPECT_EQ(Grey(frame[static_cast<size_t>(counterY) * kWidth + static_cast<size_t>(counterX)]),
              0u);
}

// Writes the reference when QX_WRITE_REFERENCE is set; otherwise compares.
TEST_F(VectorTextGl, ParagraphMatchesItsReference) {
    auto text = TTextGraphic::Create(
        "Plain words, <b>bold words</b>, <font color='#FFB040'>a warm colour</font> and "
        "<a id='more' color='#40C0FF'><u>a link</u></a> wrapped in a box.",
        380, 140, 0, "", 22, &kWhite);
    ASSERT_GE(text->GetLineCount(), 2);
    const auto frame = DrawText(*text, 10.0f, 8.0f);
    // The codec's rows hold the engine's pixels: blue, green, red, alpha.
    std::vector<uint8_t> rgba(frame.size() * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        for (int c = 0; c < 4; ++c)
            rgba[4 * i + c] = static_cast<uint8_t>(frame[i] >> (8 * c));
    const std::string reference = "::" QX_SOURCE_DIR "/tests/fixtures/render/textparagraph.png";
    if (std::getenv("QX_WRITE_REFERENCE")) {
        ASSERT_TRUE(EncodePngFile(reference.c_str(), rgba.data(), kWidth, kHeight, kWidth * 4));
        GTEST_SKIP() << "reference written";
    }
    uint8_t* expected = nullptr;
    int32_t width = 0, height = 0;
    bool alpha = false;
    ASSERT_TRUE(LoadPngPixels(reference.c_str(), expected, width, height, alpha));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    // Small differences of edge shading are allowed; shapes are not.
    long total = 0;
    int far = 0;
    for (size_t i = 0; i < rgba.size(); ++i) {
        const int difference = std::abs(static_cast<int>(rgba[i]) - expected[i]);
        total += difference;
        far += difference > 64;
    }
    ReleasePngPixels(expected);
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(rgba.size()), 1.0);
    EXPECT_LT(far, static_cast<int>(rgba.size() / 400));
}

} // namespace
