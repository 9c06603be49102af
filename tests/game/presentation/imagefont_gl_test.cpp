// A line of the demo's default font drawn for real on Mesa's software OpenGL
// and read back: its glyphs light pixels inside the boxes the font reports
// and nothing outside the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/pngcodec.h"
#include "engine/render/surfacetexture.h"
#include "game/presentation/imagefont.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;

constexpr int32_t kWidth = 320, kHeight = 80;
constexpr int32_t kPenX = 12, kBaseline = 44;

const char kFolder[] = "::" QX_SOURCE_DIR "/assets/fonts/";

// The page picture as a surface texture of its own size.
TTextureRef LoadPage(const std::string& file) {
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    bool alpha = false;
    if (!LoadPngPixels(file.c_str(), pixels, width, height, alpha)) return TTextureRef();
    std::vector<TColor32> colours(static_cast<size_t>(width) * height);
    std::memcpy(colours.data(), pixels, colours.size() * sizeof(TColor32));
    ReleasePngPixels(pixels);
    auto surface = testsupport::BlankSurface(width, height);
    if (!surface->GetData()->SetPixels(width, height, colours.data())) return TTextureRef();
    return surface;
}

bool Lit(uint32_t pixel) {
    return (pixel & 0x00FFFFFFu) != 0;
}

class ImageFontGl : public testsupport::GlRenderTest {
protected:
    ImageFontGl() : GlRenderTest("font", kWidth, kHeight) {}
};

TEST_F(ImageFontGl, ALineLightsPixelsOnlyInsideItsGlyphBoxes) {
    fonttest::PictureScope pictures; // puts the engine's makers back at the end
    const TTextureRef page = LoadPage(std::string(kFolder) + "defaultpage.png");
    ASSERT_TRUE(page);
    TImageTextureMakers makers;
    static TTextureRef s_page;
    s_page = page;
    makers.get = [](const KString&) { return s_page; };
    // A folder name with "_" in it makes the lookup ask for a masked picture.
    makers.getWithMask = [](const KString&, const KString&) { return s_page; };
    SetImageTextureMakers(makers);

    ImageFont font(std::string(kFolder) + "default.txt");
    ASSERT_TRUE(font.data->loaded);
    const std::u16string line = u"Mahjong 42, Wave!";
    const TColor32 white = 0xFFFFFFFFu;
    std::vector<GlyphRect> quads;
    int32_t advance = 0;

    const std::vector<uint32_t> frame =
        Frame([&] { font.DrawTextEx(kPenX, kBaseline, line, &white, nullptr, &quads, &advance); });
    s_page.reset();

    ASSERT_EQ(quads.size(), 2 * line.size()) << "a shadow and a body quad per character";
    TRect box{kWidth, kHeight, 0, 0};
    for (const GlyphRect& q : quads) {
        box.left = std::min(box.left, q.x);
        box.top = std::min(box.top, q.y);
        box.right = std::max(box.right, q.x + q.width);
        box.bottom = std::max(box.bottom, q.y + q.height);
    }
    EXPECT_GE(box.left, kPenX);
    EXPECT_LE(box.top, kBaseline - font.GetAscent() + font.GetAscentPadding());
    EXPECT_GE(box.bottom, kBaseline);
    EXPECT_LE(box.right, kPenX + advance + 2);
    auto litIn = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        int32_t count = 0;
        for (int32_t y = std::max(top, 0); y < std::min(bottom, kHeight); ++y)
            for (int32_t x = std::max(left, 0); x < std::min(right, kWidth); ++x)
                count += Lit(frame[static_cast<size_t>(y) * kWidth + x]);
        return count;
    };
    // Body is the first layer; every visible character lights its own box.
    for (size_t i = 0; i < line.size(); ++i) {
        const GlyphRect& q = quads[2 * i];
        if (line[i] == u' ') continue;
        EXPECT_GT(litIn(q.x, q.y, q.x + q.width, q.y + q.height), 0)
            << "character " << static_cast<char>(line[i]);
    }
    const int32_t inside = litIn(box.left, box.top, box.right, box.bottom);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(litIn(0, 0, kWidth, kHeight), inside) << "nothing lit outside the line's box";
}

} // namespace
