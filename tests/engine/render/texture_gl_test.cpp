// Textures drawn as sprites for real on Mesa's software OpenGL and read back.

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/assetmanager.h"
#include "engine/render/drawparams.h"
#include "engine/render/pngcodec.h"
#include "engine/render/proxytexture.h"
#include "engine/render/renderer.h"
#include "engine/render/surfacetexture.h"
#include "engine/render/textureatlas.h"
#include "tests/support/glrendertest.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/stubtexture.h"
#include "tests/support/tempfolder.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

// The frame is 320 by 240 pixels, and kBlack is opaque black as a read-back ARGB word: the value
// of every pixel that no sprite covers.
constexpr int32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kBlack = 0xFF000000;

// Each test gets its own GL render test named "textures" at the frame size. TearDown puts the
// texture limits back to an empty set before the base teardown, so a limit set by one test (the
// padded surfaces below) does not change how later tests allocate surfaces.
class TextureGl : public testsupport::GlRenderTest {
protected:
    TextureGl() : GlRenderTest("textures", kWidth, kHeight) {}
    void TearDown() override {
        gpu::SetTextureLimits({});
        GlRenderTest::TearDown();
    }

    // One frame on black with the texture drawn at (x, y); the frame as read back.
    std::vector<uint32_t> DrawFrame(const TTextureRef& texture, float x, float y, int32_t flags) {
        // The sprite is drawn at scale 1 and rotation 0, with (x, y) as its centre. For example, a
        // 100 by 50 texture drawn at (60, 40) has its top-left at (60 - 50, 40 - 25) = (10, 15).
        return Frame([&] { texture->DrawSprite(x, y, 1.0f, 1.0f, 0.0f, flags); });
    }
};

// Opaque; every pixel differs from its neighbours.
std::vector<TColor32> Picture(int32_t width, int32_t height) {
    // Pixel (x, y) is alpha 0xFF, red x * 2, green y * 4 and blue 255 - x; for example, (3, 1)
    // gives 0xFF0604FC. Each channel stays within its byte for widths up to 128 and heights up to
    // 64, which covers every size these tests ask for.
    std::vector<TColor32> pixels(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                0xFF000000u | static_cast<uint32_t>(x * 2) << 16 |
                static_cast<uint32_t>(y * 4) << 8 | static_cast<uint32_t>(255 - x);
    return pixels;
}

} // namespace

// The image takes the top-left of a padded surface: the draw cache maps the
// sprite's coordinates into that part, so exactly the picture shows.
TEST_F(TextureGl, APictureOnAPowerOfTwoSurfaceDrawsExactly) {
    // With these limits the 100 by 50 surface is allocated at the next powers of two, 128 by 64,
    // as the two asserts check, so the picture fills only part of the surface.
    gpu::SetTextureLimits({true, false, {}});
    const auto texture = testsupport::BlankSurface(100, 50);
    ASSERT_EQ(texture->GetData()->allocWidth, 128);
    ASSERT_EQ(texture->GetData()->allocHeight, 64);
    const std::vector<TColor32> picture = Picture(100, 50);
    // SetPixels writes the 100 by 50 picture into the top-left of the larger allocation, leaving
    // the rest of the surface as it was.
    ASSERT_TRUE(texture->GetData()->SetPixels(100, 50, picture.data()));

    const std::vector<uint32_t> frame = DrawFrame(texture, 60.0f, 40.0f, 0); // at (10, 15)
    // Mismatches are counted instead of asserted one by one, so a wrong mapping fails once rather
    // than 5000 times.
    int32_t wrong = 0;
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 100; ++x)
            if (frame[static_cast<size_t>(y + 15) * kWidth + x + 10] != picture[y * 100 + x].argb)
                ++wrong;
    EXPECT_EQ(wrong, 0);
    // Column 110 (10 + 100) is the first one right of the picture, row 65 (15 + 50) the first one
    // below, and row 14 the last one above; black at each shows the sprite covers exactly 100 by
    // 50 pixels.
    EXPECT_EQ(frame[15 * kWidth + 110], kBlack) << "right of the picture";
    EXPECT_EQ(frame[65 * kWidth + 10], kBlack) << "below the picture";
    EXPECT_EQ(frame[14 * kWidth + 10], kBlack) << "above the picture";
}

// Mipmaps are built at the upload: a picture drawn at its own size still
// samples its first level.
TEST_F(TextureGl, AMipmappedTextureDrawsItsPicture) {
    const auto texture = testsupport::BlankSurface(64, 64);
    // The mipmap flag is set before Create is called again, so the data recreated at 64 by 64
    // carries it.
    texture->GetData()->flags |= TTextureData::kMipmap;
    ASSERT_TRUE(texture->GetData()->Create(64, 64, true));
    const std::vector<TColor32> picture = Picture(64, 64);
    ASSERT_TRUE(texture->GetData()->SetPixels(64, 64, picture.data()));
    // The centre (32, 32) of a 64 by 64 sprite puts its top-left at (0, 0), so frame pixel (x, y)
    // should equal picture pixel (x, y).
    const std::vector<uint32_t> frame = DrawFrame(texture, 32.0f, 32.0f, 0);
    // One interior pixel and the far corner (63, 63) are enough to show the first level is sampled
    // and not a smaller one.
    EXPECT_EQ(frame[10 * kWidth + 20], picture[10 * 64 + 20].argb);
    EXPECT_EQ(frame[63 * kWidth + 63], picture[63 * 64 + 63].argb);
}

// An 8 by 16 picture stored turned in a sheet draws upright; a mirrored one
// draws mirrored about its centre.
TEST_F(TextureGl, ProxiesDrawTurnedAndMirroredPicturesTheRightWayRound) {
    const std::vector<TColor32> upright = Picture(8, 16);
    auto image = [&](int32_t x, int32_t y) { return upright[y * 8 + x].argb; };
    const auto sheet = testsupport::BlankSurface(64, 32);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(sheet->Lock(pixels, pitch, 0));
    // The sheet's pixel (x, y) holds image(7 - y, x): sheet (0, 0) holds image (7, 0), and sheet
    // (15, 7) holds image (0, 15). Upright row r becomes sheet column r, and upright column c
    // becomes sheet row 7 - c.
    for (int32_t y = 0; y < 8; ++y) // turned at (0, 0), 16 wide and 8 high
        for (int32_t x = 0; x < 16; ++x)
            pixels[y * pitch + x] = image(7 - y, x);
    for (int32_t y = 0; y < 16; ++y) // upright at (32, 0)
        for (int32_t x = 0; x < 8; ++x)
            pixels[y * pitch + 32 + x] = image(x, y);
    sheet->Unlock();
    // Rectangles read as left, top, right, bottom. The turned proxy covers a 16 by 8 area of the
    // sheet but reports the upright size of 8 by 16, while the plain one covers {32, 0, 40, 16} as
    // it stands.
    const TTextureRef turned = TProxyTexture::Create("turned", {0, 0, 16, 8}, sheet, true);
    const TTextureRef plain = TProxyTexture::Create("plain", {32, 0, 40, 16}, sheet, false);
    ASSERT_EQ(turned->GetWidth(), 8);
    ASSERT_EQ(turned->GetHeight(), 16);
    const struct {
        const char* name;
        TTextureRef texture;
        int32_t flags;
        bool mirrored;
    } cases[] = {{"turned", turned, 0, false},
                 {"plain", plain, 0, false},
                 {"mirrored", plain, TDrawParams::kMirrorX, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A centre of (104, 108) puts an 8 by 16 sprite's top-left at (100, 100), which the loop
        // below reads from.
        const std::vector<uint32_t> frame = DrawFrame(c.texture, 104.0f, 108.0f, c.flags);
        int32_t wrong = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 8; ++x)
                if (frame[static_cast<size_t>(100 + y) * kWidth + 100 + x] !=
                    image(c.mirrored ? 7 - x : x, y))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

// A render target cleared to one colour is saved as a PNG, and the file is loaded back and
// compared word by word with the target's own locked pixels.
TEST_F(TextureGl, ARenderTargetSavedAsPngLoadsBackEqual) {
    const auto target = testsupport::BlankSurface(16, 8, TSurfaceTexture::kRenderTarget);
    // The clear happens between BeginRenderTarget and EndRenderTarget, so it goes to the target
    // and not to the screen.
    ASSERT_TRUE(renderer->BeginRenderTarget(target));
    ASSERT_EQ(device->Clear(gpu::ClearTarget, 0xFF0000FFu, 1.0f, 0), gpu::kOk);
    renderer->EndRenderTarget();
    testsupport::TempFolder folder;
    const KString file = KString("::") + (folder.Path() + "/target.png").c_str();
    ASSERT_TRUE(target->Save(file, 1.0f));
    uint8_t* saved = nullptr;
    int32_t width = 0, height = 0;
    bool hasAlpha = false;
    // LoadPngPixels hands back a buffer that stays in use until ReleasePngPixels at the end. The
    // width and height are checked first so the 16 by 8 loop stays inside that buffer.
    ASSERT_TRUE(LoadPngPixels(file, saved, width, height, hasAlpha));
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, 8);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    // Lock mode 1 is the one used in these tests to read pixels back. A second lock while the
    // first is held is refused.
    ASSERT_TRUE(target->Lock(pixels, pitch, 1));
    EXPECT_FALSE(target->Lock(pixels, pitch, 1)) << "locked already";
    int32_t differing = 0;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
            if (reinterpret_cast<const uint32_t*>(saved)[y * 16 + x] != pixels[y * pitch + x].argb)
                ++differing;
    EXPECT_EQ(differing, 0);
    // This spot check shows that the clear colour actually arrived, so two matching but empty
    // images cannot pass.
    EXPECT_EQ(pixels[3 * pitch + 5].argb, 0xFF0000FFu);
    target->Unlock();
    ReleasePngPixels(saved);
    // After Unlock, mode 0 (the mode used elsewhere here to write pixels) is still refused,
    // because the target is a render target.
    EXPECT_FALSE(target->Lock(pixels, pitch, 0)) << "a render target is read-only";
}

// Outside a frame, a fill into a render target lands in the target only, at
// the target's own coordinates.
TEST_F(TextureGl, AFillIntoARenderTargetColoursOnlyThatRectangle) {
    const auto target = testsupport::BlankSurface(32, 16, TSurfaceTexture::kRenderTarget);
    // The first fill covers the whole 32 by 16 target, giving 0xFF0000FF; the second paints {4, 2,
    // 12, 10} with 0xFFFF0000. These values show that the last of the four colour arguments
    // becomes the alpha byte, the first becomes red and the third becomes blue.
    renderer->FillRect(TRect{0, 0, 32, 16}, TColor(0.0f, 0.0f, 1.0f, 1.0f), target);
    renderer->FillRect(TRect{4, 2, 12, 10}, TColor(1.0f, 0.0f, 0.0f, 1.0f), target);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(target->Lock(pixels, pitch, 1));
    const struct {
        int32_t x, y;
        uint32_t color;
    } expected[] = {{4, 2, 0xFFFF0000u},   {11, 9, 0xFFFF0000u}, {3, 2, 0xFF0000FFu},
                    {11, 10, 0xFF0000FFu}, {12, 9, 0xFF0000FFu}, {31, 15, 0xFF0000FFu}};
    for (const auto& e : expected)
        EXPECT_EQ(pixels[e.y * pitch + e.x].argb, e.color) << e.x << "," << e.y;
    target->Unlock();
    // An empty frame reads back black at (5, 3), a point inside the red rectangle's coordinates,
    // so neither fill reached the screen.
    const std::vector<uint32_t> shown = Frame([] {});
    EXPECT_EQ(At(shown, 5, 3), kBlack) << "the screen stays untouched";
}

// Packed into an atlas and drawn through their proxies, pictures show on
// screen exactly as drawn from their own files.
TEST_F(TextureGl, AtlasProxiesDrawTheirPicturesExactly) {
    testsupport::TempFolder folder;
    // The manager is alive for the whole test, across the atlas build and the lookups by file
    // name.
    TAssetManager manager;
    const struct {
        const char* file;
        int32_t width, height;
    } pictures[] = {{"wide.png", 40, 12}, {"tall.png", 9, 33}, {"square.png", 16, 16}};
    const TTextureAtlasRef atlas = TTextureAtlas::Create("gl");
    for (const auto& p : pictures) {
        const std::vector<TColor32> picture = Picture(p.width, p.height);
        testsupport::Picture png{p.width, p.height, {}};
        // The PNG is built from the argb words low byte first, giving bytes B, G, R, A; for
        // example, 0xFF0604FC becomes FC 04 06 FF.
        for (const TColor32& pixel : picture)
            for (int byte = 0; byte < 4; ++byte)
                png.bgra.push_back(static_cast<uint8_t>(pixel.argb >> (8 * byte)));
        folder.Write(p.file, testsupport::EncodePng(png));
        atlas->AddImage(KString("::") + (folder / p.file).c_str());
    }
    // Build(true) is called only after every image has been added; the load state check that
    // follows must show kAssetLoaded before any proxy is looked up.
    atlas->Build(true);
    ASSERT_EQ(atlas->GetLoadState(), kAssetLoaded);
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        // Looking up a file's own name after the build returns a proxy into the atlas, as the IsA
        // check requires, and not a standalone texture.
        const TTextureRef proxy = FindTexture(KString("::") + (folder / p.file).c_str());
        ASSERT_TRUE(proxy && proxy->IsA(TProxyTexture::ClassId()));
        const std::vector<TColor32> picture = Picture(p.width, p.height);
        // Drawn about its centre at (100 + w / 2, 50 + h / 2): its top-left at (100, 50).
        const std::vector<uint32_t> frame =
            DrawFrame(proxy, 100.0f + p.width / 2.0f, 50.0f + p.height / 2.0f, 0);
        int32_t wrong = 0;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (frame[static_cast<size_t>(50 + y) * kWidth + 100 + x] !=
                    picture[static_cast<size_t>(y) * p.width + x].argb)
                    ++wrong;
        EXPECT_EQ(wrong, 0);
        // The row just below each picture, at its left column, must stay black, so no proxy draws
        // more rows than its picture has.
        EXPECT_EQ(frame[static_cast<size_t>(50 + p.height) * kWidth + 100], kBlack);
    }
}
