// The texture interface's corner computation and the texture tracker's
// simulated video-memory budget.

#include <gtest/gtest.h>

#include "engine/assets/assetmanager.h"
#include "engine/base/settingsmap.h"
#include "engine/render/drawparams.h"
#include "engine/render/proxytexture.h"
#include "engine/render/surfacetexture.h"
#include "engine/render/texturetracker.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;

// A stub texture with a fixed size, so that GetCorners works from a known 100 by 50 texture.
class Sized : public testsupport::StubTexture {
public:
    Sized(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }

private:
    int32_t m_width, m_height;
};

// Corners are listed top-left, top-right, bottom-right and bottom-left of the texture as drawn, in
// screen coordinates. The two uv values are the texture's top-left and bottom-right sample points,
// in units of the texture's size.
struct CornerCase {
    const char* name;
    int32_t flags;
    TVec2 pivot;
    TRect source;
    bool noFlipCenter;
    TVec2 corners[4];
    TVec2 uv[2];
};

} // namespace

// Drawn at (200, 100), scale 1, no rotation.
TEST(TextureCorners, FollowPivotMirroringTurningAndTheNoFlipMode) {
    const int32_t mirror = TDrawParams::kMirrorX, pivot = TDrawParams::kPivotOffset,
                  swap = TDrawParams::kMirrorBySwap, source = TDrawParams::kSourceRect,
                  turned = TDrawParams::kSourceTurned;
    // The uv pair for a draw that uses the whole texture.
    const TVec2 whole[2] = {{0, 0}, {1, 1}};
    const CornerCase cases[] = {
        {"plain",
         0,
         {},
         {},
         false,
         {{150, 75}, {250, 75}, {250, 125}, {150, 125}},
         {whole[0], whole[1]}},
        {"mirrored about the centre",
         mirror,
         {},
         {},
         false,
         {{250, 75}, {150, 75}, {150, 125}, {250, 125}},
         {whole[0], whole[1]}},
        {"mirrored by swapping",
         mirror | swap,
         {},
         {},
         false,
         {{250, 75}, {150, 75}, {150, 125}, {250, 125}},
         {whole[0], whole[1]}},
        {"pivot at the top-left",
         pivot,
         {0, 0},
         {},
         false,
         {{200, 100}, {300, 100}, {300, 150}, {200, 150}},
         {whole[0], whole[1]}},
        {"mirrored about a top-left pivot",
         mirror | pivot,
         {0, 0},
         {},
         false,
         {{200, 100}, {100, 100}, {100, 150}, {200, 150}},
         {whole[0], whole[1]}},
        {"mirrored in place at a top-left pivot",
         mirror | pivot | swap,
         {0, 0},
         {},
         false,
         {{300, 100}, {200, 100}, {200, 150}, {300, 150}},
         {whole[0], whole[1]}},
        {"no flip about the centre",
         mirror | TDrawParams::kMirrorY | pivot,
         {0, 0},
         {},
         true,
         {{300, 150}, {200, 150}, {200, 100}, {300, 100}},
         {whole[0], whole[1]}},
        {"turned source",
         source | turned,
         {},
         {10, 20, 30, 60},
         false,
         {{220, 90}, {220, 110}, {180, 110}, {180, 90}},
         {{0.1f, 0.4f}, {0.3f, 1.2f}}},
    };
    // Every case uses this 100 by 50 texture. For example, "plain" centres it at (200, 100), so it
    // spans 150 to 250 across and 75 to 125 down. The "turned source" case uses source {10, 20,
    // 30, 60}, which is 20 wide and 40 high: it gives uv 10/100 = 0.1, 20/50 = 0.4, 30/100 = 0.3
    // and 60/50 = 1.2, and it is drawn 40 wide and 20 high about (200, 100).
    const Sized texture(100, 50);
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawParams params(TVec2(200, 100), 1.0f, 1.0f, c.flags);
        params.pivot = c.pivot;
        params.source = c.source;
        // Every earlier case therefore runs in the default mode. In the no-flip case, a texture
        // mirrored both ways about a top-left pivot stays at 200 to 300 by 100 to 150, and only
        // its corners swap.
        if (c.noFlipCenter) SetNoFlipCenter(); // there is no way back: the last case
        TVec2 corners[4], uv[2];
        texture.GetCorners(params, corners, uv);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(corners[i].x, c.corners[i].x) << i;
            EXPECT_FLOAT_EQ(corners[i].y, c.corners[i].y) << i;
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(uv[i].x, c.uv[i].x) << i;
            EXPECT_FLOAT_EQ(uv[i].y, c.uv[i].y) << i;
        }
    }
}

// SetUp resets the tracker so nothing from earlier tests counts. TearDown clears the "virtualvram"
// setting so that a budget set by one test does not carry into the next.
class TextureTracker : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        tracker.Reset();
    }
    void TearDown() override {
        SetSetting("virtualvram", "");
        RenderFixture::TearDown();
    }
    // Frames of touches; the thrash counted in each.
    std::vector<int32_t> Frames(const std::vector<std::vector<TTextureRef>>& frames) {
        std::vector<int32_t> thrash;
        for (const auto& touches : frames) {
            tracker.BeginFrame();
            for (const TTextureRef& texture : touches)
                tracker.Touch(texture);
            thrash.push_back(tracker.GetFrameThrash());
        }
        return thrash;
    }

    static constexpr int32_t kMiB = 1 << 20;
    TTextureTracker tracker;
    // 4 MiB each.
    TTextureRef a = testsupport::BlankSurface(1024, 1024);
    TTextureRef b = testsupport::BlankSurface(1024, 1024);
};

TEST_F(TextureTracker, CountsWhatABudgetWouldUpload) {
    const struct {
        const char* name;
        const char* budget;
        std::vector<std::vector<TTextureRef>> frames;
        std::vector<int32_t> thrash;
    } cases[] = {
        {"alternately into 6 MiB", "6291456", {{a}, {b}, {a}, {b}}, {4, 4, 4, 4}},
        {"alternately into 8 MiB", "8388608", {{a}, {b}, {a}, {b}}, {4, 4, 0, 0}},
        {"both each frame into 8 MiB", "8388608", {{a, b}, {a, b}, {b, a}}, {8, 0, 0}},
        {"both each frame into 6 MiB", "6291456", {{a, b}, {a, b}}, {8, 8}},
        {"no budget", "0", {{a}, {a}}, {4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSetting("virtualvram", c.budget);
        // A frame is begun and the tracker reset for each case, so what stayed resident from the
        // previous case counts for nothing.
        tracker.BeginFrame();
        tracker.Reset();
        std::vector<int32_t> expected;
        for (const int32_t mib : c.thrash)
            expected.push_back(mib * kMiB);
        EXPECT_EQ(Frames(c.frames), expected);
    }
}

TEST_F(TextureTracker, AChangedBudgetForgetsEveryTextureOnce) {
    SetSetting("virtualvram", "8388608");
    EXPECT_EQ(Frames({{a, b}, {a, b}}), (std::vector<int32_t>{8 * kMiB, 0}));
    // Going from 8 MiB to 9437184 (9 MiB) makes the next frame count both textures again, 8 MiB.
    // The frame after that counts nothing.
    SetSetting("virtualvram", "9437184");
    EXPECT_EQ(Frames({{a, b}, {a, b}}), (std::vector<int32_t>{8 * kMiB, 0}));
}

TEST_F(TextureTracker, ProxiesCountTheirSurfaceOnceAndNothingElseCounts) {
    SetSetting("virtualvram", "8388608");
    // Both proxies cover halves of the same surface, a, and are counted once at 4 MiB. The stub,
    // which is no surface, and the empty reference add nothing.
    const TTextureRef left = TProxyTexture::Create("left", {0, 0, 512, 1024}, a, false);
    const TTextureRef right = TProxyTexture::Create("right", {512, 0, 1024, 1024}, a, false);
    const TTextureRef stub = std::make_shared<testsupport::StubTexture>();
    EXPECT_EQ(Frames({{left, right, stub, TTextureRef()}}), (std::vector<int32_t>{4 * kMiB}));
}

TEST_F(TextureTracker, HoldsNoTextureAlive) {
    SetSetting("virtualvram", "8388608");
    // If the tracker kept a strong reference from the touch, the weak pointer would still be live
    // after the fixture lets go of a.
    std::weak_ptr<TTexture> watched = a;
    Frames({{a}});
    a.reset();
    EXPECT_TRUE(watched.expired());
}

namespace {

// A 256 by 256 surface that records the draw records it is handed.
class RecordingSurface : public TSurfaceTexture {
public:
    // The alpha flag is set before Create makes the 256 by 256 data, and the surface is marked
    // loaded as an asset. Draw records the parameters instead of drawing them.
    RecordingSurface() {
        GetData()->flags |= TTextureData::kAlpha;
        GetData()->Create(256, 256, true);
        SetLoadState(kAssetLoaded);
    }
    void Draw(const TDrawParams& params) override { drawn.push_back(params); }
    std::vector<TDrawParams> drawn;
};

class ProxyTextures : public RenderFixture {};

} // namespace

TEST_F(ProxyTextures, MeasureTheirRectangleAndMoveSourcesIntoTheTarget) {
    TAssetManager manager;
    const auto sheet = std::make_shared<RecordingSurface>();
    // Both proxies cover {100, 0, 150, 80} of the sheet, which is 50 wide and 80 high. The turned
    // one reports the sizes swapped.
    const TTextureRef plain = TProxyTexture::Create("plain.png", {100, 0, 150, 80}, sheet, false);
    const TTextureRef turned = TProxyTexture::Create("anim.xml[3]", {100, 0, 150, 80}, sheet, true);
    ASSERT_TRUE(plain && turned);
    EXPECT_EQ(plain->GetWidth(), 50);
    EXPECT_EQ(plain->GetHeight(), 80);
    EXPECT_EQ(turned->GetWidth(), 80);
    EXPECT_EQ(turned->GetHeight(), 50);
    float rect[4];
    bool rotated = true;
    // The sub-rectangle is left, top, width and height as fractions of the 256 by 256 surface:
    // 100/256 = 0.390625, 0, 50/256 = 0.1953125 and 80/256 = 0.3125. The rotated flag starts as
    // true, so the assert that follows shows GetSubRect clears it.
    ASSERT_TRUE(plain->GetSubRect(rect, rotated));
    EXPECT_FALSE(rotated);
    const float expected[4] = {0.390625f, 0.0f, 0.1953125f, 0.3125f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(rect[i], expected[i]) << i;

    // The source is given in the turned proxy's upright coordinates, 80 wide and 10 high. It
    // reaches the sheet as {100, 0, 110, 80}, which is 10 wide and 80 high, with kSourceTurned
    // added to the flags.
    TDrawParams params(TVec2(0, 0), 1.0f, 1.0f, TDrawParams::kSourceRect);
    params.source = {0, 0, 80, 10};
    turned->Draw(params);
    ASSERT_EQ(sheet->drawn.size(), 1u);
    EXPECT_EQ(sheet->drawn[0].source, (TRect{100, 0, 110, 80}));
    EXPECT_EQ(sheet->drawn[0].flags, TDrawParams::kSourceRect | TDrawParams::kSourceTurned);
    TVec2 corners[4];
    // Corners 1 and 3 are the top-right and bottom-left, so their difference is the drawn width
    // and height.
    sheet->GetCorners(sheet->drawn[0], corners, nullptr);
    EXPECT_FLOAT_EQ(corners[1].x - corners[3].x, 80.0f) << "drawn 80 wide";
    EXPECT_FLOAT_EQ(corners[1].y - corners[3].y, 10.0f) << "and 10 high";

    // Short names: without options and extension, unless the name ends in "]".
    EXPECT_EQ(manager.Find("plain"), plain);
    EXPECT_EQ(manager.Find("anim.xml[3]"), turned);
    EXPECT_FALSE(manager.Find("anim"));
    // A proxy with no target is not created, and its name is not registered with the manager.
    EXPECT_FALSE(TProxyTexture::Create("none", {0, 0, 1, 1}, TTextureRef(), false));
    EXPECT_FALSE(manager.Find("none"));
}

// GetNullTexture returns the same reference each time. It is a texture but not a surface, with
// width 0 and the no-rotate property.
TEST(NullTexture, IsOneTextureThatIsNoSurface) {
    const TTextureRef null = GetNullTexture();
    EXPECT_EQ(GetNullTexture(), null);
    EXPECT_TRUE(null->IsA(TTexture::ClassId()));
    EXPECT_FALSE(null->IsA(TSurfaceTexture::ClassId()));
    EXPECT_EQ(null->GetWidth(), 0);
    EXPECT_TRUE(null->IsNoRotate());
    EXPECT_STREQ(null->GetClassName(), "TNullTexture");
}
