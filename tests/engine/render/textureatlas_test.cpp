// Texture atlases built from picture files and an animation: every proxy
// holds its image's pixels, duplicate frames share a place, images that fit
// no page are left out, and turned copies land where the proxy reads them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/assetmanager.h"
#include "engine/base/settingsmap.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/proxytexture.h"
#include "engine/render/surfacetexture.h"
#include "engine/render/textureatlas.h"
#include "engine/render/textureatlasdata.h"
#include "tests/engine/render/codecfixture.h"
#include "tests/support/animationfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
using testsupport::Picture;

struct PageRead {
    TTextureRef page;
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
};

// SetUp writes three pictures of different shapes, with and without alpha, plus an animation sheet
// and its XML into the codec test's files. Each test then adds some of them to an atlas.
class TextureAtlases : public CodecTest {
protected:
    void SetUp() override {
        CodecTest::SetUp();
        Write("pics/wide.png", testsupport::EncodePng(testsupport::MakePicture(40, 12, false)));
        Write("pics/tall.png", testsupport::EncodePng(testsupport::MakePicture(9, 33, true)));
        Write("pics/square.png", testsupport::EncodePng(testsupport::MakePicture(16, 16, false)));
        Write("anims/fish.png", testsupport::AnimationSheetPng());
        Write("anims/fish.xml", testsupport::AnimationXml());
    }

    // The upright image's pixel (x, y) as the proxy keeps it in its page.
    static uint32_t ProxyPixel(const TTextureRef& texture, int32_t x, int32_t y) {
        const auto& proxy = static_cast<const TProxyTexture&>(*texture);
        const TTextureRef page = proxy.GetTarget();
        float sub[4] = {};
        bool rotated = false;
        proxy.GetSubRect(sub, rotated);
        int32_t surfaceWidth = 0, surfaceHeight = 0;
        static_cast<const TSurfaceTexture&>(*page).GetSurfaceSize(surfaceWidth, surfaceHeight);
        const auto left = static_cast<int32_t>(sub[0] * surfaceWidth + 0.5f);
        const auto top = static_cast<int32_t>(sub[1] * surfaceHeight + 0.5f);
        // Turned a quarter counter-clockwise: upright rows are page columns.
        const int32_t px = rotated ? left + y : left + x;
        const int32_t py = rotated ? top + proxy.GetWidth() - 1 - x : top + y;
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        // A failed lock returns a fixed marker instead of reading through an unset pointer.
        if (!page->Lock(pixels, pitch, 1)) return 0xDEADBEEF;
        const uint32_t pixel = pixels[py * pitch + px].argb;
        page->Unlock();
        return pixel;
    }
    static uint32_t PicturePixel(const Picture& picture, int32_t x, int32_t y) {
        const uint8_t* p = picture.At(x, y);
        // Picture bytes are stored B, G, R, A, and here they are packed into an ARGB word to
        // compare with page pixels.
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // Pixels of the proxy that differ from the picture.
    static int WrongPixels(const TTextureRef& proxy, const Picture& picture) {
        int wrong = 0;
        for (int32_t y = 0; y < picture.height; ++y)
            for (int32_t x = 0; x < picture.width; ++x)
                if (ProxyPixel(proxy, x, y) != PicturePixel(picture, x, y)) ++wrong;
        return wrong;
    }

    TAssetManager manager;
};

} // namespace

TEST_F(TextureAtlases, EveryProxyHoldsItsImagesPixels) {
    const TTextureAtlasRef atlas = TTextureAtlas::Create("ui");
    // The missing file is added as well. The build must still reach the loaded state with progress
    // 1.0 and register the atlas under "ui".
    for (const char* name : {"::pics/wide.png", "::pics/tall.png", "::pics/square.png",
                             "::anims/fish.xml", "::pics/missing.png"})
        atlas->AddImage(name);
    EXPECT_EQ(atlas->GetBuildProgress(), 0.0f);
    atlas->Build(true);
    ASSERT_EQ(atlas->GetLoadState(), kAssetLoaded);
    EXPECT_EQ(atlas->GetBuildProgress(), 1.0f);
    EXPECT_EQ(manager.Find("ui"), atlas);

    const struct {
        const char* name;
        Picture picture;
    } pictures[] = {{"::pics/wide.png", testsupport::MakePicture(40, 12, false)},
                    {"::pics/tall.png", testsupport::MakePicture(9, 33, true)},
                    {"::pics/square.png", testsupport::MakePicture(16, 16, false)}};
    std::set<TTextureRef> pages;
    int turned = 0;
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const TTextureRef proxy = TTexture::Get(p.name);
        ASSERT_TRUE(proxy && proxy->IsA(TProxyTexture::ClassId()));
        EXPECT_EQ(proxy->GetWidth(), p.picture.width);
        EXPECT_EQ(proxy->GetHeight(), p.picture.height);
        EXPECT_EQ(WrongPixels(proxy, p.picture), 0);
        turned += proxy->IsRotated() ? 1 : 0;
        pages.insert(static_cast<TProxyTexture&>(*proxy).GetTarget());
    }
    // At least one picture must have been turned, so the turned branch of ProxyPixel is actually
    // tested against real pixels.
    EXPECT_GT(turned, 0) << "the packer turned a picture: the turned copy is read back too";
    // The animation finds its frames in the atlas.
    const TTextureRef fish = TAnimatedTexture::Get("::anims/fish.xml", true);
    ASSERT_TRUE(fish);
    auto& animation = static_cast<TAnimatedTexture&>(*fish);
    for (int32_t i = 0; i < testsupport::kAnimationFrames; ++i) {
        animation.SetCurrentFrame(i);
        const TTextureRef frame = animation.GetCurrentFrameTexture();
        ASSERT_TRUE(frame) << i;
        // Each frame the animation returns must be the same proxy found under that frame's texture
        // name. Its pixel (3, 5) must have the colour the fixture gives that frame.
        EXPECT_EQ(frame, FindTexture(FrameTextureName("::anims/fish.xml", i)));
        EXPECT_EQ(ProxyPixel(frame, 3, 5), testsupport::AnimationFrameColor(i)) << i;
        pages.insert(static_cast<TProxyTexture&>(*frame).GetTarget());
    }
    // Every picture and every animation frame is in the same page, so the set collects a single
    // surface.
    EXPECT_EQ(pages.size(), 1u) << "everything fits one page";
}

TEST_F(TextureAtlases, DuplicateFramesShareOnePlace) {
    // The first and third frames name the same 8 by 8 rectangle of the sheet, and the second names
    // the one next to it.
    Write("anims/three.xml", R"(<sequence><img name="fish.png"/><framelist>
        <frame x="0" y="0" w="8" h="8"/><frame x="8" y="0" w="8" h="8"/>
        <frame x="0" y="0" w="8" h="8"/></framelist></sequence>)");
    const TTextureAtlasRef atlas = TTextureAtlas::Create("");
    atlas->AddImage("::anims/three.xml");
    atlas->Build(true);
    ASSERT_EQ(atlas->GetLoadState(), kAssetLoaded);
    float sub[3][4] = {};
    bool rotated = false;
    for (int32_t i = 0; i < 3; ++i) {
        const TTextureRef frame = FindTexture(FrameTextureName("::anims/three.xml", i));
        ASSERT_TRUE(frame && frame->IsA(TProxyTexture::ClassId())) << i;
        frame->GetSubRect(sub[i], rotated);
    }
    // The third frame gets exactly the first frame's sub-rectangle, the second gets a different
    // one, and no log line is written.
    EXPECT_TRUE(std::equal(sub[0], sub[0] + 4, sub[2]));
    EXPECT_FALSE(std::equal(sub[0], sub[0] + 4, sub[1]));
    EXPECT_EQ(LogLines(), 0) << Log();
}

// A picture wider than any page and a frame without area would never be
// placed: they are left out, one line each, and the rest is built.
TEST_F(TextureAtlases, ImagesThatFitNoPageAreLeftOut) {
    // The picture is 3000 pixels wide and only 2 high, and the second frame of flat.xml has a
    // width of 0.
    Write("pics/huge.png", testsupport::EncodePng(testsupport::MakePicture(3000, 2, true)));
    Write("anims/flat.xml", R"(<sequence><img name="fish.png"/><framelist>
        <frame x="0" y="0" w="8" h="8"/><frame x="8" y="0" w="0" h="8"/></framelist></sequence>)");
    const TTextureAtlasRef atlas = TTextureAtlas::Create("");
    for (const char* name : {"::pics/huge.png", "::anims/flat.xml", "::pics/square.png"})
        atlas->AddImage(name);
    atlas->Build(true);
    EXPECT_EQ(atlas->GetLoadState(), kAssetLoaded);
    EXPECT_TRUE(FindTexture("::pics/square.png"));
    // Only the frame without area is dropped: frame 0 of the same animation is still placed.
    EXPECT_TRUE(FindTexture("::anims/flat.xml[0]"));
    EXPECT_FALSE(FindTexture("::anims/flat.xml[1]"));
    // The log line names the image with the "?proxyload,slow" options it was loaded with, plus its
    // size.
    EXPECT_NE(Log().find("TTextureAtlasData: ::pics/huge.png?proxyload,slow (3000x2) fits no atlas "
                         "page and is left out"),
              std::string::npos)
        << Log();
    EXPECT_NE(Log().find("::anims/flat.xml[1] (0x8) fits no atlas page"), std::string::npos);
    // Exactly two lines are logged, one for each image that was left out.
    EXPECT_EQ(LogLines(), 2);
}

// A 10 x 20 source turned into a page at (0, 0) fills (0, 0, 20, 10); its
// top-left pixel lands at (0, 9).
TEST_F(TextureAtlases, TurnedCopiesGoAQuarterCounterClockwise) {
    const auto source = testsupport::BlankSurface(10, 20);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(source->Lock(pixels, pitch, 0));
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 10; ++x)
            pixels[y * pitch + x] = TColor32(0xFF000000u | uint32_t(y) << 8 | uint32_t(x));
    source->Unlock();
    const auto page = testsupport::BlankSurface(32, 32);
    // Source pixel (x, y) of the 10-wide source goes to page pixel (y, 9 - x). So (0, 0) goes to
    // (0, 9), (9, 0) to (0, 0), and (0, 19) to (19, 9).
    TTextureAtlasData::CopyPixelsRotated(0, 0, page, TRect{0, 0, 10, 20}, source);
    ASSERT_TRUE(page->Lock(pixels, pitch, 1));
    EXPECT_EQ(pixels[9 * pitch + 0].argb, 0xFF000000u);  // source (0, 0)
    EXPECT_EQ(pixels[0 * pitch + 0].argb, 0xFF000009u);  // source (9, 0)
    EXPECT_EQ(pixels[9 * pitch + 19].argb, 0xFF001300u); // source (0, 19)
    // The blank page reads 0 wherever the copy did not write.
    EXPECT_EQ(pixels[10 * pitch + 0].argb, 0u) << "below the turned copy";
    EXPECT_EQ(pixels[0 * pitch + 20].argb, 0u) << "right of the turned copy";
    page->Unlock();
    // Past the page's bottom: cut to the page and logged.
    TTextureAtlasData::CopyPixelsRotated(0, 28, page, TRect{0, 0, 10, 20}, source);
    EXPECT_EQ(LogLines(), 1);
    EXPECT_NE(Log().find("TTextureAtlasData::CopyPixelsRotated given bad dest rect."),
              std::string::npos);
}
