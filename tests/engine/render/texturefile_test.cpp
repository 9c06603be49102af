// Surface textures from named image files: names and options, the files they
// resolve to, masks, size limits, the cache, loading first, pixel copies and
// bad files.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assetmanager.h"
#include "engine/base/settingsmap.h"
#include "engine/render/jpegcodec.h"
#include "engine/render/surfacetexture.h"
#include "tests/engine/render/codecfixture.h"

namespace {

using namespace KS50;
using testsupport::Picture;

// The fixture clears autoslow at teardown so that a test turning it on cannot change how later
// tests load wide images.
class TextureFiles : public CodecTest {
protected:
    void TearDown() override {
        SetSetting("autoslow", "");
        CodecTest::TearDown();
    }
    void WritePng(const std::string& name, const Picture& picture) const {
        Write(name, testsupport::EncodePng(picture));
    }
    void WriteJpeg(const std::string& name, const Picture& picture) const {
        // The "::" prefix matches the names tests load with. The pitch is width × 4 bytes, at
        // quality 1.0.
        ASSERT_TRUE(SaveJpegPixels(KString(("::" + name).c_str()), 1.0f, picture.width,
                                   picture.height, picture.width * 4, picture.bgra.data()));
    }
    // A picture of one colour, given as alpha, red, green, blue.
    static Picture Plain(int32_t width, int32_t height, uint32_t bgra) {
        // Bytes are pushed lowest first, so 0xFFFF0000 gives blue 0, green 0, red 0xFF and alpha
        // 0xFF, which is opaque red.
        Picture picture{width, height, {}};
        for (int32_t i = 0; i < width * height; ++i)
            for (int byte = 0; byte < 4; ++byte)
                picture.bgra.push_back(static_cast<uint8_t>(bgra >> (8 * byte)));
        return picture;
    }
    // The pixel at (x, y) of a texture, locked for reading.
    static uint32_t PixelOf(const TTextureRef& texture, int32_t x, int32_t y) {
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        // The lock is read-only. 0xDEADBEEF stands in when it fails, so a comparison fails visibly
        // instead of reading a null pointer.
        if (!texture->Lock(pixels, pitch, 1)) return 0xDEADBEEF;
        const uint32_t pixel = pixels[y * pitch + x].argb;
        texture->Unlock();
        return pixel;
    }

    // Find on this manager shows whether a name has a cache entry.
    TAssetManager manager;
};

} // namespace

// Both bg.jpg and bg.png exist, and the bare name picks the JPEG. An explicit .png keeps its name
// and options. A bare name with options gets .png put before the "?". A .bmp file and a missing
// one resolve to an empty string.
TEST_F(TextureFiles, NamesResolveToImageFilesInTheirOrder) {
    WriteJpeg("textures/bg.jpg", Plain(4, 4, 0xFFFF0000)); // red
    WritePng("textures/bg.png", Plain(4, 4, 0xFF00FF00));
    WritePng("textures/only.png", Plain(4, 4, 0xFF00FF00));
    Write("textures/pic.bmp", "BM");
    const struct {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"::textures/bg", "::textures/bg.jpg"},
        {"::textures/bg.png?alpha,mipmap", "::textures/bg.png?alpha,mipmap"},
        {"::textures/only?alpha", "::textures/only.png?alpha"},
        {"::textures/pic.bmp", ""},
        {"::textures/missing", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ResolveTextureFileName(c.name).CStr(), c.resolved) << c.name;
    // The JPEG is the one loaded: its red survives the codec.
    const TTextureRef bg = TTexture::Get("::textures/bg");
    ASSERT_TRUE(bg);
    // The threshold is 0xF0 rather than exactly 0xFF because JPEG is lossy. The green PNG would
    // give a red near 0.
    EXPECT_GT(PixelOf(bg, 1, 1) >> 16 & 0xFF, 0xF0u);
}

TEST_F(TextureFiles, AJpegTakesItsAlphaFromItsMaskCompanion) {
    WriteJpeg("a.jpg", Plain(8, 8, 0xFF808080));
    Picture mask = Plain(8, 8, 0xFF000000);
    // Byte 2 of pixel (3, 2) in the BGRA rows is red. The mask's red becomes the texture's alpha.
    mask.bgra[(2 * 8 + 3) * 4 + 2] = 0x7F; // red of (3, 2)
    WritePng("a.mask.png", mask);
    const TTextureRef a = TTexture::Get("::a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->HasAlpha());
    // (3, 2) takes 0x7F from the mask, and its neighbour (4, 2) takes the mask's black red of 0.
    EXPECT_EQ(PixelOf(a, 3, 2) >> 24, 0x7Fu);
    EXPECT_EQ(PixelOf(a, 4, 2) >> 24, 0u);
    // Merged, but without an alpha channel.
    const TTextureRef opaque = TTexture::Get("::a?noalpha");
    ASSERT_TRUE(opaque);
    EXPECT_FALSE(opaque->HasAlpha());
    // With noalpha, every alpha reads 0xFF.
    EXPECT_EQ(PixelOf(opaque, 4, 2) >> 24, 0xFFu);
}

TEST_F(TextureFiles, AMaskOfAnotherSizeIsMergedWhereBothReachAndLogged) {
    WritePng("c.png", Plain(8, 4, 0xFF123456));
    WritePng("m.png", Plain(4, 8, 0xFFFF0000)); // red 0xFF
    // The colour image is 8×4 and the mask 4×8, so only the 4×4 overlap is merged. Both probes lie
    // inside it and take the mask's red, 0xFF.
    const TTextureRef texture = TSurfaceTexture::CreateWithMask("::c.png", "::m.png", true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(PixelOf(texture, 3, 3) >> 24, 0xFFu);
    EXPECT_EQ(PixelOf(texture, 0, 0) >> 24, 0xFFu);
    EXPECT_EQ(LogLines(), 1);
    EXPECT_NE(Log().find("ERROR: Attempting to merge two textures that don't have identical "
                         "dimensions! [::c.png][::m.png]"),
              std::string::npos);
    // A second request for the same pair returns the same texture even with a different final
    // argument.
    EXPECT_EQ(TSurfaceTexture::CreateWithMask("::c.png", "::m.png", false), texture)
        << "one texture per pair while it lives";
}

TEST_F(TextureFiles, SidesOver2048LoadOnlyAsSlowTexturesWithAutoslow) {
    // A 3000-pixel side is over 2048. Without autoslow the texture still exists but stays failed,
    // with width 0.
    WritePng("wide.png", Plain(3000, 100, 0xFF000000));
    const TTextureRef refused = TTexture::Get("::wide.png");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetWidth(), 0);
    EXPECT_EQ(refused->GetLoadState(), kAssetFailed);
    SetSetting("autoslow", "1");
    // noqueue makes it load now. autoslow lets it load at full width as a slow texture.
    const TTextureRef slow = TSurfaceTexture::CreateFromFile("::wide.png?noqueue", true);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->GetWidth(), 3000);
    EXPECT_TRUE(slow->IsSlow());
}

TEST_F(TextureFiles, OptionsAreFoundAnywhereInTheOptionText) {
    WritePng("b.png", Plain(4, 4, 0xFF000000));
    WritePng("slowmask.png", Plain(4, 4, 0xFF000000));
    // Options are matched as text anywhere after the "?". "simple" makes a texture slow, and so
    // does the "slow" inside the mask's file name. A PNG has alpha unless noalpha is given.
    const struct {
        const char* name;
        bool slow, alpha, noRotate;
    } cases[] = {
        {"::b.png", false, true, false},
        {"::b.png?noalpha", false, false, false},
        {"::b.png?simple,norotate", true, true, true},
        {"::b.png?mask=slowmask.png", true, true, false}, // the mask's name holds "slow"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTextureRef texture = TTexture::Get(c.name);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->IsSlow(), c.slow);
        EXPECT_EQ(texture->HasAlpha(), c.alpha);
        EXPECT_EQ(texture->IsNoRotate(), c.noRotate);
    }
}

TEST_F(TextureFiles, TheCacheKnowsNamesButNotNoqueueOrMissingOnes) {
    WritePng("n.png", Plain(4, 4, 0xFF000000));
    // A cached name gives the same texture again, while each noqueue request makes a new one. A
    // missing file gives null and leaves no cache entry.
    const TTextureRef first = TTexture::Get("::n.png");
    EXPECT_EQ(TTexture::Get("::n.png"), first);
    EXPECT_NE(TTexture::Get("::n.png?noqueue"), TTexture::Get("::n.png?noqueue"));
    EXPECT_FALSE(TTexture::Get("::nothing"));
    EXPECT_FALSE(manager.Find("::nothing"));
    const TTextureRef blank = TTexture::Create(4, 4, false, TSurfaceTexture::kPlain);
    // A texture made in code is cached under TextureCacheKey, but the cache does not keep it
    // alive: once the last reference is reset, Find returns nothing.
    const KString key = TextureCacheKey(blank.get());
    EXPECT_EQ(manager.Find(key), blank);
    std::weak_ptr<TTexture> watched = blank;
    // blank is const, so the cast is needed to drop the reference.
    const_cast<TTextureRef&>(blank).reset();
    EXPECT_FALSE(manager.Find(key));
}

// Neither a "noqueue" texture nor a colour-and-mask one is queued: their first
// size query loads them on the spot.
TEST_F(TextureFiles, ATextureNotYetLoadedReportsItsSizeAtOnce) {
    // 37×5 is not a power of two, so the sizes checked are the image's own.
    WritePng("q.png", Plain(37, 5, 0xFF000000));
    const TTextureRef textures[] = {TTexture::Get("::q.png?noqueue"),
                                    TTexture::GetWithMask("::q.png", "::q.png")};
    for (const TTextureRef& texture : textures) {
        ASSERT_TRUE(texture);
        // Only the size query moves the state from not loaded to loaded.
        EXPECT_EQ(texture->GetLoadState(), kAssetNotLoaded);
        EXPECT_EQ(texture->GetWidth(), 37);
        EXPECT_EQ(texture->GetHeight(), 5);
        EXPECT_EQ(texture->GetLoadState(), kAssetLoaded);
    }
}

TEST_F(TextureFiles, CopyPixelsClampsToBothTextures) {
    const TTextureRef source = TTexture::Create(64, 64, true, TSurfaceTexture::kPlain);
    const TTextureRef target = TTexture::Create(32, 32, true, TSurfaceTexture::kPlain);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(source->Lock(pixels, pitch, 0));
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            pixels[y * pitch + x] = 0xFF000000u | static_cast<uint32_t>(x << 8 | y);
    source->Unlock();
    // An offset of (-10, 5) sends source (x, y) to target (x - 10, y + 5). Target (0, 5) gets
    // source (10, 0), which is 0xFF000A00. Rows above 5 get nothing and stay 0, and source columns
    // 0 to 9 fall off the left edge.
    source->CopyPixels(-10, 5, nullptr, target);
    ASSERT_TRUE(target->Lock(pixels, pitch, 1));
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const uint32_t expected = y < 5 ? 0u : 0xFF000000u | (x + 10) << 8 | (y - 5);
            ASSERT_EQ(pixels[y * pitch + x].argb, expected) << x << "," << y;
        }
    target->Unlock();
}

TEST_F(TextureFiles, BadFilesFailWithOneLogLineEach) {
    const std::string png = testsupport::EncodePng(Plain(16, 16, 0xFF000000));
    // The PNG cut in half and the empty JPEG each fail with one log line.
    Write("cut.png", png.substr(0, png.size() / 2));
    Write("empty.jpg", "");
    for (const char* name : {"::cut.png", "::empty.jpg"}) {
        SCOPED_TRACE(name);
        const int before = LogLines();
        const TTextureRef texture = TTexture::Get(name);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), 0);
        EXPECT_EQ(texture->GetLoadState(), kAssetFailed);
        EXPECT_EQ(LogLines() - before, 1) << Log();
        // Asked for now, a texture that cannot load is no texture.
        EXPECT_FALSE(TSurfaceTexture::CreateFromFile(KString(name) + "?again", true));
    }
}

TEST_F(TextureFiles, OnlyJpegAndPngFilesAreSaved) {
    const TTextureRef texture = TTexture::Create(4, 4, true, TSurfaceTexture::kPlain);
    // .bmp is refused with a log line. The PNG is saved and loads back 4 pixels wide.
    EXPECT_FALSE(texture->Save("::shot.bmp", 1.0f));
    EXPECT_NE(Log().find("TSurfaceTexture::Save only supports .jpg and .png files"),
              std::string::npos);
    EXPECT_TRUE(texture->Save("::shot.png", 1.0f));
    const TTextureRef loaded = TTexture::Get("::shot.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetWidth(), 4);
}
