// The software rasteriser drawing into a locked texture's pixels, where the
// coverage of every pixel can be read exactly: replacing pixels, so each
// pixel's alpha is the level its coverage picked from the palette.

#include <gtest/gtest.h>

#include "engine/render/qxminivecdraw.h"
#include "tests/engine/render/mvecbuilder.h"
#include "tests/engine/render/renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
using testsupport::ShapeStream;

constexpr int32_t kSize = 64;

class MiniVecDraw : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        drawer = TQxMiniVecDraw::Instance();
        drawer->m_replace = true;
        drawer->m_clearTarget = true;
        drawer->m_xScale = drawer->m_yScale = 4.0f; // a shape unit is a pixel
        drawer->SetColor(1, TColor(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
        target = testsupport::BlankSurface(kSize, kSize);
    }
    void TearDown() override {
        TQxMiniVecDraw::Destroy();
        RenderFixture::TearDown();
    }
    // Draws the stream at (x, y) quarter pixels from (8, 8); the alpha of
    // every pixel afterwards.
    std::vector<int> Draw(const std::vector<uint8_t>& stream, int32_t x = 0, int32_t y = 0) {
        drawer->BeginDraw(8.0f, 8.0f, target);
        drawer->DrawShape(stream.data(), static_cast<int32_t>(stream.size()), x, y);
        return Read();
    }
    std::vector<int> Read() {
        drawer->EndDraw();
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        EXPECT_TRUE(target->LockRead(pixels, pitch));
        std::vector<int> alpha(kSize * kSize);
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
                alpha[y * kSize + x] = pixels[y * pitch + x].GetAlpha();
        target->Unlock();
        return alpha;
    }
    static int At(const std::vector<int>& alpha, int32_t x, int32_t y) {
        return alpha[y * kSize + x];
    }

    TQxMiniVecDraw* drawer = nullptr;
    TTextureRef target;
};

TEST_F(MiniVecDraw, PaletteEntriesFollowCoverage) {
    // A 4 by 4 square: full coverage is the colour's whole alpha.
    const auto square = ShapeStream().FillLeft(1).Rectangle(0, 0, 512, 512).End().bytes;
    auto alpha = Draw(square);
    EXPECT_EQ(At(alpha, 8, 8), 255);
    EXPECT_EQ(At(alpha, 11, 11), 255);
    EXPECT_EQ(At(alpha, 12, 8), 0);
    EXPECT_EQ(At(alpha, 7, 8), 0);
    EXPECT_EQ(At(alpha, 8, 12), 0);
    // 2.5 pixels wide: the third column holds 8 of 16 samples, entry 7 (128 / 256).
    const auto half = ShapeStream().FillLeft(1).Rectangle(0, 0, 320, 512).End().bytes;
    alpha = Draw(half);
    EXPECT_EQ(At(alpha, 9, 9), 255);
    EXPECT_EQ(At(alpha, 10, 9), 255 * 128 / 256);
    EXPECT_EQ(At(alpha, 11, 9), 0);
    // Half an alpha factor halves every entry.
    drawer->SetColor(1, TColor(1.0f, 0.0f, 0.0f, 1.0f), 0.5f);
    alpha = Draw(square);
    EXPECT_EQ(At(alpha, 9, 9), 127);
}

TEST_F(MiniVecDraw, RepeatedShapesComeFromTheSpanCache) {
    const auto glyph = ShapeStream().FillLeft(1).Rectangle(0, 0, 384, 256).End().bytes;
    const int64_t before = drawer->GetConversionCount();
    const auto first = Draw(glyph, 8, 8);
    EXPECT_EQ(drawer->GetConversionCount(), before + 1);
    // The same phase two pixels further: replayed, and the same pixels moved.
    const auto moved = Draw(glyph, 16, 8);
    EXPECT_EQ(drawer->GetConversionCount(), before + 1);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 2; x < kSize; ++x)
            ASSERT_EQ(At(moved, x, y), At(first, x - 2, y));
    // Another quarter-pixel phase or another scale is converted again.
    Draw(glyph, 9, 8);
    EXPECT_EQ(drawer->GetConversionCount(), before + 2);
    drawer->m_xScale = 8.0f;
    Draw(glyph, 8, 8);
    EXPECT_EQ(drawer->GetConversionCount(), before + 3);
}

TEST_F(MiniVecDraw, ShapeBeyondTheEdgeStoreIsDrawnWhole) {
    // 200 one-pixel squares, 800 edges: more than the store's first 512.
    ShapeStream many;
    many.FillLeft(1);
    for (int16_t i = 0; i < 200; ++i) {
        const int16_t x = static_cast<int16_t>((i % 20) * 256),
                      y = static_cast<int16_t>((i / 20) * 256);
        many.Rectangle(x, y, static_cast<int16_t>(x + 128), static_cast<int16_t>(y + 128));
    }
    const auto alpha = Draw(many.End().bytes);
    for (int32_t i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        const int32_t x = 8 + (i % 20) * 2, y = 8 + (i / 20) * 2;
        EXPECT_EQ(At(alpha, x, y), 255);
        EXPECT_EQ(At(alpha, x + 1, y), 0);
        EXPECT_EQ(At(alpha, x, y + 1), 0);
    }
}

TEST_F(MiniVecDraw, StrokesCoverAroundTheLineInTheirSlot) {
    drawer->SetColor(255, TColor(0.0f, 0.0f, 1.0f, 1.0f), 1.0f);
    drawer->m_strokeRadius = {1.0f, 0.0f};
    // A line along y = 4 from x = 2 to 10, no fill.
    const auto line = ShapeStream().Move(256, 512).Line(1280, 512).End().bytes;
    drawer->m_replace = true;
    drawer->BeginDraw(8.0f, 8.0f, target);
    drawer->DrawShape(line.data(), static_cast<int32_t>(line.size()), 0, 0);
    drawer->EndDraw();
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(target->LockRead(pixels, pitch));
    // One pixel either side of the line, blue; round caps reach a pixel past the ends.
    EXPECT_EQ(pixels[11 * pitch + 14].argb, 0xFF0000FFu);
    EXPECT_EQ(pixels[12 * pitch + 14].argb, 0xFF0000FFu);
    EXPECT_EQ(pixels[13 * pitch + 14].argb, 0u);
    EXPECT_EQ(pixels[10 * pitch + 14].argb, 0u);
    EXPECT_NE(pixels[12 * pitch + 9].argb, 0u);
    EXPECT_EQ(pixels[12 * pitch + 6].argb, 0u);
    EXPECT_EQ(pixels[12 * pitch + 20].argb, 0u);
    target->Unlock();
}

TEST_F(MiniVecDraw, WalkStopsAtTheStreamsEnd) {
    const auto square = ShapeStream().FillLeft(1).Rectangle(0, 0, 512, 512).End().bytes;
    struct Case {
        const char* name;
        size_t keep;
    };
    // Cut inside the last line's operands, before the end command, and to nothing.
    const Case cases[] = {
        {"inside operands", square.size() - 3}, {"no end", square.size() - 1}, {"one byte", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly the kept bytes, so a read past them is a heap overflow.
        std::vector<uint8_t> cut(square.begin(), square.begin() + static_cast<long>(c.keep));
        const auto alpha = Draw(cut);
        EXPECT_EQ(At(alpha, 20, 20), 0);
    }
    // Unknown commands end the shape.
    const auto odd = ShapeStream().FillLeft(1).Byte(42).Rectangle(0, 0, 512, 512).End().bytes;
    EXPECT_EQ(At(Draw(odd), 9, 9), 0);
}

TEST_F(MiniVecDraw, BlendsIntoTheTargetByItsFlags) {
    const auto square = ShapeStream().FillLeft(1).Rectangle(0, 0, 512, 512).End().bytes;
    drawer->SetColor(1, TColor(1.0f, 1.0f, 1.0f, 1.0f), 0.5f); // alpha 127
    struct Case {
        const char* name;
        bool replace, accumulate;
        uint32_t before, after;
    };
    const Case cases[] = {
        {"replace", true, false, 0xFF000000u, 0x7FFFFFFFu},
        {"blend keeps alpha", false, false, 0x80000000u, 0x807F7F7Fu},
        {"accumulate", false, true, 0x7F000000u, 0xFE7F7F7Fu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawer->m_replace = c.replace, drawer->m_accumulateAlpha = c.accumulate;
        drawer->m_clearTarget = false;
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        ASSERT_TRUE(target->Lock(pixels, pitch));
        std::fill_n(pixels, static_cast<size_t>(pitch) * kSize, TColor32(c.before));
        target->Unlock();
        drawer->BeginDraw(8.0f, 8.0f, target);
        drawer->DrawShape(square.data(), static_cast<int32_t>(square.size()), 0, 0);
        drawer->EndDraw();
        ASSERT_TRUE(target->LockRead(pixels, pitch));
        EXPECT_EQ(pixels[9 * pitch + 9].argb, c.after);
        EXPECT_EQ(pixels[20 * pitch + 20].argb, c.before);
        target->Unlock();
    }
}

} // namespace
