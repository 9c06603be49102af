/*
 * Tests StaticImage's loading, drawing, transform, size and pixel hit tests. SetUp swaps the
 * global texture makers for two lambdas that log each lookup into the fixture's LookupLog and
 * return a texture only for keys the test listed, so the order of lookups can be read back.
 * TearDown restores empty makers. Textures given directly through Give are RecordingTextures,
 * which keep each draw's parameters, lock counts and a writable pixel array.
 */
#include "game/objects/staticimage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/recordingtexture.h"

using KS50::KString;
using KS50::TDrawParams;
using KS50::TTextureRef;
using testsupport::RecordingTexture;

namespace {

// Texture lookups as the image makes them; a name listed in `found` gives a texture.
struct LookupLog {
    // Each lookup is stored as "get name" or "mask colour mask", in call order.
    std::vector<std::string> calls;
    std::vector<std::string> found;

    // A listed key gets a new 4 by 4 texture; any other key gets an empty reference.
    TTextureRef Answer(const std::string& key) {
        calls.push_back(key);
        for (const std::string& name : found)
            if (name == key) return std::make_shared<RecordingTexture>(4, 4);
        return TTextureRef();
    }
};

// The maker lambdas capture nothing, so they reach the current test's log through this pointer,
// which is set in SetUp and cleared in TearDown.
LookupLog* g_log = nullptr;

class StaticImageTest : public testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        TImageTextureMakers makers;
        makers.get = [](const KString& name) { return g_log->Answer("get " + Str(name)); };
        makers.getWithMask = [](const KString& colour, const KString& mask) {
            return g_log->Answer("mask " + Str(colour) + " " + Str(mask));
        };
        SetImageTextureMakers(makers);
    }
    void TearDown() override {
        // Empty makers are put back so no later test calls into this fixture's log after it is
        // gone.
        SetImageTextureMakers(TImageTextureMakers());
        g_log = nullptr;
    }
    static std::string Str(const KString& text) { return std::string(text.CStr()); }

    // Sets the texture directly, so no name is stored and no lookup is logged.
    std::shared_ptr<RecordingTexture> Give(StaticImage& image, int32_t width, int32_t height) {
        auto texture = std::make_shared<RecordingTexture>(width, height);
        image.SetTexture(texture);
        return texture;
    }

    LookupLog log;
};

} // namespace

TEST_F(StaticImageTest, ConstructedEmpty) {
    const StaticImage image;
    EXPECT_FALSE(image.centred);
    EXPECT_EQ(image.alpha, 1.0f);
    EXPECT_EQ(image.scaleX, 1.0f);
    EXPECT_TRUE(image.visible);
    EXPECT_TRUE(image.dirty);
    EXPECT_FALSE(image.pivotSet);
    EXPECT_EQ(image.draw.blendMode, KS50::kBlendNormal);
    EXPECT_EQ(image.draw.flags, 0);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
}

TEST_F(StaticImageTest, LoadAsksForColourWithMaskThenTheBareName) {
    StaticImage image;
    image.Load("x");
    // Load tries the colour-with-mask pair built from the name first and falls back to the bare
    // name. The name is kept even when both lookups fail.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"mask x.jpg x.png", "get x"}));
    EXPECT_EQ(image.name, "x");
    EXPECT_FALSE(image.GetTexture());

    log.calls.clear();
    log.found = {"mask x.jpg x.png"};
    // Once the masked lookup answers, the bare name is never asked for.
    image.Load("x");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"mask x.jpg x.png"}));
    EXPECT_TRUE(image.GetTexture());

    log.calls.clear();
    log.found = {"get y"};
    // Reload repeats both lookups for the current name x before Load moves on to y.
    image.Reload();
    image.Load("y");
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"mask x.jpg x.png", "get x", "mask y.jpg y.png", "get y"}));
    EXPECT_TRUE(image.GetTexture());
}

TEST_F(StaticImageTest, UnloadDropsOnlyATextureLoadedByName) {
    StaticImage image;
    Give(image, 8, 8);
    // An empty name looks nothing up and keeps a texture given directly.
    image.Load("");
    EXPECT_TRUE(image.GetTexture()) << "a texture given with no name stays";
    EXPECT_TRUE(log.calls.empty());

    log.found = {"get pic"};
    image.Load("pic");
    // Unload drops the texture that came by name but keeps the name.
    image.Unload();
    EXPECT_FALSE(image.GetTexture());
    EXPECT_EQ(image.name, "pic");
}

// A missing texture, a width of 0 or a hidden image each skip the draw before the transform is
// rebuilt, so dirty stays true.
TEST_F(StaticImageTest, NothingIsDrawnWithoutAPicture) {
    StaticImage noTexture;
    noTexture.Draw(1.0f);
    EXPECT_TRUE(noTexture.dirty);

    StaticImage empty;
    const auto zeroWide = Give(empty, 0, 16);
    empty.Draw(1.0f);
    EXPECT_TRUE(zeroWide->draws.empty());
    EXPECT_TRUE(empty.dirty) << "the transform is not rebuilt";

    StaticImage hidden;
    const auto texture = Give(hidden, 16, 16);
    hidden.visible = false;
    hidden.Draw(1.0f);
    EXPECT_TRUE(texture->draws.empty());
    EXPECT_TRUE(hidden.dirty);
}

TEST_F(StaticImageTest, DrawRebuildsOnlyWhenDirtyAndMultipliesAlpha) {
    StaticImage image;
    const auto texture = Give(image, 16, 16);
    image.alpha = 0.5f;
    image.SetPosition(10, 20, false);
    // Draw multiplies the image's alpha by its argument, 0.5 x 0.5 = 0.25, and rebuilds the
    // transform only while dirty.
    image.Draw(0.5f);
    ASSERT_EQ(texture->draws.size(), 1u);
    EXPECT_FALSE(image.dirty);
    EXPECT_EQ(texture->draws[0].alpha, 0.25f);
    EXPECT_EQ(texture->draws[0].transform[2].x, 10.0f);

    image.x = 99.0f; // written directly: not marked
    image.Draw(1.0f);
    // The translation is still 10 from the first build, and the alpha is now 0.5 x 1.0.
    EXPECT_EQ(texture->draws[1].transform[2].x, 10.0f);
    EXPECT_EQ(texture->draws[1].alpha, 0.5f);
}

// Setters that place the image mark the transform dirty. Setters that write the draw record do
// not, because the record is used as it stands on the next draw.
TEST_F(StaticImageTest, PlacementMarksTheTransformButDrawSettingsDoNot) {
    struct Case {
        const char* what;
        void (*change)(StaticImage&);
        bool marks;
    };
    const Case cases[] = {
        {"SetPositionF", [](StaticImage& i) { i.SetPositionF(1.5f, 2.5f, true); }, true},
        {"SetPosition", [](StaticImage& i) { i.SetPosition(1, 2, false); }, true},
        {"SetOffset", [](StaticImage& i) { i.SetOffset(3, 4); }, true},
        {"SetAngle", [](StaticImage& i) { i.SetAngle(1.0f); }, true},
        {"SetScaleXY", [](StaticImage& i) { i.SetScaleXY(2.0f, 3.0f); }, true},
        {"SetScale", [](StaticImage& i) { i.SetScale(2.0f); }, true},
        {"SetPivot", [](StaticImage& i) { i.SetPivot(1, 1); }, false},
        {"SetSourceRect", [](StaticImage& i) { i.SetSourceRect(0, 0, 2, 2); }, false},
        {"SetSourceRectXYWH", [](StaticImage& i) { i.SetSourceRectXYWH(0, 0, 2, 2); }, false},
        {"SetAdditive", [](StaticImage& i) { i.SetAdditive(true); }, false},
        {"SetTexture", [](StaticImage& i) { i.SetTexture(TTextureRef()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticImage image;
        // UpdateTransform clears dirty, so each case starts clean and only the change can mark it.
        image.UpdateTransform();
        c.change(image);
        EXPECT_EQ(image.dirty, c.marks);
    }
}

TEST_F(StaticImageTest, DrawRecordSettings) {
    StaticImage image;
    image.SetPivot(5, 6);
    EXPECT_EQ(image.draw.pivot.x, 5.0f);
    EXPECT_EQ(image.draw.pivot.y, 6.0f);
    EXPECT_TRUE(image.draw.flags & TDrawParams::kPivotOffset);
    EXPECT_TRUE(image.pivotSet);

    image.SetSourceRectXYWH(10, 20, 30, 40);
    // XYWH turns a size into edges: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(image.draw.source, (KS50::TRect{10, 20, 40, 60}));
    EXPECT_TRUE(image.draw.flags & TDrawParams::kSourceRect);

    image.SetAdditive(true);
    EXPECT_EQ(image.draw.blendMode, KS50::kBlendAdditive);
    // Turning additive off gives kBlendKeep, not the kBlendNormal a new image starts with.
    image.SetAdditive(false);
    EXPECT_EQ(image.draw.blendMode, KS50::kBlendKeep);
}

TEST_F(StaticImageTest, SourceRectAfterADrawChangesTheNextDraw) {
    StaticImage image;
    const auto texture = Give(image, 64, 64);
    image.Draw(1.0f);
    image.SetSourceRect(16, 0, 32, 16);
    // Changing the source rectangle leaves dirty false, yet the next draw already carries the new
    // rectangle.
    EXPECT_FALSE(image.dirty);
    image.Draw(1.0f);
    ASSERT_EQ(texture->draws.size(), 2u);
    EXPECT_FALSE(texture->draws[0].flags & TDrawParams::kSourceRect);
    EXPECT_TRUE(texture->draws[1].flags & TDrawParams::kSourceRect);
    EXPECT_EQ(texture->draws[1].source, (KS50::TRect{16, 0, 32, 16}));
}

TEST_F(StaticImageTest, TransformScalesRotatesAndTranslates) {
    StaticImage image;
    image.SetScaleXY(2.0f, 3.0f);
    image.SetAngle(1.5707964f);
    image.SetPositionF(100.0f, 50.0f, false);
    image.SetOffset(5, -5);
    image.UpdateTransform();
    const KS50::TMat3& m = image.draw.transform;
    // Scale first, then rotation: the x axis (2, 0) turns to (0, 2).
    EXPECT_NEAR(m[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(m[0].y, 2.0f, 1e-6f);
    // The y axis (0, 3) turns to (-3, 0).
    EXPECT_NEAR(m[1].x, -3.0f, 1e-6f);
    EXPECT_NEAR(m[1].y, 0.0f, 1e-6f);
    // The translation is the position plus the offset: 100 + 5 = 105 and 50 - 5 = 45.
    EXPECT_EQ(m[2].x, 105.0f);
    EXPECT_EQ(m[2].y, 45.0f);
}

TEST_F(StaticImageTest, TransformPivotByPlacement) {
    {
        SCOPED_TRACE("centred on the source rectangle's middle");
        StaticImage image;
        image.SetSourceRect(10, 20, 30, 61);
        image.SetPosition(0, 0, true);
        image.UpdateTransform();
        // The middle is cut to whole pixels: (10 + 30) / 2 = 20, and (20 + 61) / 2 = 40.5 is kept
        // as 40. kPivotOffset is left cleared.
        EXPECT_EQ(image.draw.pivot.x, 20.0f);
        EXPECT_EQ(image.draw.pivot.y, 40.0f);
        EXPECT_FALSE(image.draw.flags & TDrawParams::kPivotOffset);
    }
    {
        SCOPED_TRACE("centred on the texture's middle");
        StaticImage image;
        Give(image, 64, 33);
        image.SetPosition(0, 0, true);
        image.UpdateTransform();
        // 64 / 2 = 32, and 33 / 2 = 16.5 is kept as 16.
        EXPECT_EQ(image.draw.pivot.x, 32.0f);
        EXPECT_EQ(image.draw.pivot.y, 16.0f);
    }
    {
        SCOPED_TRACE("not centred: the top-left corner");
        StaticImage image;
        // A pivot written straight into the draw record without SetPivot is reset to the corner.
        image.draw.pivot = KS50::TVec2(7.0f, 7.0f);
        image.UpdateTransform();
        EXPECT_EQ(image.draw.pivot.x, 0.0f);
        EXPECT_EQ(image.draw.pivot.y, 0.0f);
        EXPECT_TRUE(image.draw.flags & TDrawParams::kPivotOffset);
    }
    {
        SCOPED_TRACE("not centred with a pivot: the pivot stays");
        StaticImage image;
        image.SetPivot(3, 4);
        image.UpdateTransform();
        EXPECT_EQ(image.draw.pivot.x, 3.0f);
        EXPECT_EQ(image.draw.pivot.y, 4.0f);
    }
}

TEST_F(StaticImageTest, SizeAndCentre) {
    StaticImage image;
    Give(image, 64, 32);
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_EQ(image.GetHeight(), 32);
    image.SetPositionF(10.7f, 20.2f, true);
    EXPECT_EQ(image.GetCenterX(), 10) << "centred without a source rectangle: x";
    EXPECT_EQ(image.GetCenterY(), 20);
    image.SetSourceRect(0, 0, 9, 5);
    EXPECT_EQ(image.GetWidth(), 9);
    EXPECT_EQ(image.GetHeight(), 5);
    // With a 9 by 5 source rectangle, the expected centre moves by half the size in whole pixels:
    // 10 + 4 = 14 and 20 + 2 = 22.
    EXPECT_EQ(image.GetCenterX(), 14);
    EXPECT_EQ(image.GetCenterY(), 22);
    image.SetPositionF(10.7f, 20.2f, false);
    EXPECT_EQ(image.GetCenterX(), 10);
}

TEST_F(StaticImageTest, HitTestAlphaReadsTheTexturePixel) {
    StaticImage image;
    EXPECT_FALSE(image.HitTestAlpha(0, 0, 0)) << "no texture";
    const auto texture = Give(image, 4, 3);
    texture->pixels[1 * 4 + 2] = KS50::TColor32(0, 0, 0, 100);
    struct Case {
        int32_t x, y, threshold;
        bool hit;
    };
    const Case cases[] = {
        {2, 1, 100, true}, {2, 1, 101, false}, {0, 0, 0, true},
        {0, 0, 1, false},  {-1, 0, 0, false},  {0, -1, 0, false},
        {4, 0, 0, false},  {0, 3, 0, false},   {3, 2, 0, true},
    };
    // Pixel (2, 1) has alpha 100, so a threshold of 100 hits and 101 misses. Untouched pixels act
    // as alpha 0 and hit only at threshold 0. Points outside x 0 to 3 and y 0 to 2 miss.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " >= " << c.threshold);
        EXPECT_EQ(image.HitTestAlpha(c.x, c.y, c.threshold), c.hit);
    }
    // Each lock taken to read a pixel is released, and a failed lock counts as a miss.
    EXPECT_EQ(texture->locks, texture->unlocks);
    texture->lockFails = true;
    EXPECT_FALSE(image.HitTestAlpha(2, 1, 0));
}

TEST_F(StaticImageTest, CopyFromKeepsOffsetsFlagsAndName) {
    StaticImage source;
    const auto texture = Give(source, 8, 8);
    source.name = "source";
    source.alpha = 0.5f;
    source.SetAngle(1.0f);
    source.SetPositionF(3.0f, 4.0f, true);
    source.SetScaleXY(2.0f, 3.0f);
    source.SetOffset(9, 9);
    source.SetPivot(1, 2);
    source.visible = false;

    StaticImage copy;
    copy.name = "copy";
    copy.UpdateTransform();
    // With true, only the texture is taken: alpha stays 1 and the transform stays clean.
    copy.CopyFrom(source, true);
    EXPECT_EQ(copy.GetTexture(), texture);
    EXPECT_EQ(copy.alpha, 1.0f);
    EXPECT_FALSE(copy.dirty);

    // With false, alpha, angle, position, scale and pivot come across and the transform is marked
    // dirty. The offset, centring, visibility and name stay the copy's own.
    copy.CopyFrom(source, false);
    EXPECT_EQ(copy.alpha, 0.5f);
    EXPECT_EQ(copy.angle, 1.0f);
    EXPECT_EQ(copy.x, 3.0f);
    EXPECT_EQ(copy.scaleY, 3.0f);
    EXPECT_TRUE(copy.pivotSet);
    EXPECT_EQ(copy.draw.pivot.y, 2.0f);
    EXPECT_TRUE(copy.dirty);
    EXPECT_EQ(copy.offsetX, 0);
    EXPECT_FALSE(copy.centred);
    EXPECT_TRUE(copy.visible);
    EXPECT_EQ(copy.name, "copy");
}

TEST_F(StaticImageTest, FontPageNamesWithUnderscoreAreTheirOwnMask) {
    // A name with an underscore is asked for with itself as both colour and mask; a name without
    // one is asked for by its bare name.
    TextureByAssetName("fonts/page_1");
    TextureByAssetName("fonts/page1");
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"mask fonts/page_1 fonts/page_1", "get fonts/page1"}));
}
