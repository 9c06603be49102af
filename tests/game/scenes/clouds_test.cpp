/*
 * Unit tests of the cloud effect TClouds and its scene-object form TCloudsObject, both read from
 * one XML element. The fixture's Picture makes a named recording texture of a given size, and
 * LoadImages or CreateSprite then binds the names given in the element to those textures. Each
 * test checks one of three things: the attributes read with their defaults, how a layer's offset
 * moves and wraps on Update, or where each copy of a layer is drawn. Draw positions are read back
 * from the translation column of every recorded draw.
 */
#include "game/scenes/clouds.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "game/scenes/cloudsobject.h"
#include "tests/game/picturefixture.h"

namespace {

using testsupport::RecordingTexture;

class CloudsTest : public testsupport::PictureFixture {
protected:
    // Clears the document first, so a second Parse in the same test replaces the earlier tree; the
    // returned root belongs to the document and lasts until the next Parse.
    TiXmlElement* Parse(const std::string& xml) {
        document.Clear();
        document.Parse(xml.c_str());
        return document.RootElement();
    }
    TClouds& LoadClouds(const std::string& attributes) {
        clouds.Load(Parse("<Clouds " + attributes + "/>"));
        clouds.LoadImages();
        return clouds;
    }
    TCloudsObject& LoadObject(const std::string& attributes) {
        object.LoadFromXml(Parse("<object type=\"cloud\" " + attributes + "/>"), "");
        object.CreateSprite();
        return object;
    }
    // Where the texture was drawn, left edges (or top edges when `vertical`).
    static std::vector<float> Places(const RecordingTexture& texture, bool vertical = false) {
        std::vector<float> places;
        for (const KS50::TDrawParams& params : texture.draws)
            places.push_back(vertical ? params.transform[2].y : params.transform[2].x);
        return places;
    }

    TiXmlDocument document;
    TClouds clouds;
    TCloudsObject object;
};

} // namespace

// rect is x, y, width, height, and a negative y is kept as given; the partial element shows that a
// short rect fills the missing numbers with 0.
TEST_F(CloudsTest, TheDescriptionIsReadWithItsDefaults) {
    TClouds& c = LoadClouds(R"(rect="5,-6,300,200" imgback="sky" imgclouds="c1" speed="1.5"
        imgclouds2="c2" speed2="-2" up="1" canusefilter="true")");
    EXPECT_EQ(c.layers.x, 5);
    EXPECT_EQ(c.layers.y, -6);
    EXPECT_EQ(c.layers.width, 300);
    EXPECT_EQ(c.layers.height, 200);
    EXPECT_EQ(c.layers.backName, "sky");
    EXPECT_EQ(c.layers.layers[0].name, "c1");
    EXPECT_EQ(c.layers.layers[0].speed, 1.5f);
    EXPECT_EQ(c.layers.layers[1].speed, -2.0f);
    EXPECT_TRUE(c.layers.up);
    EXPECT_TRUE(c.layers.canUseFilter);

    TClouds partial;
    partial.Load(Parse(R"(<Clouds rect="7,8"/>)"));
    EXPECT_EQ(partial.layers.x, 7);
    EXPECT_EQ(partial.layers.y, 8);
    EXPECT_EQ(partial.layers.width, 0) << "missing numbers are 0";
    EXPECT_EQ(partial.layers.height, 0);
    EXPECT_FALSE(partial.layers.up);
    EXPECT_EQ(partial.layers.layers[0].speed, 0.0f);
}

// TClouds ignores the step length: with speed 4 and a 10-wide picture the offset goes 4, 8, then
// 12, which wraps back by 10 to 2, whether the step is 0.001 or 10.
TEST_F(CloudsTest, TheEffectMovesByItsSpeedOnEveryUpdateAndWrapsByTheImage) {
    Picture("c1", 10, 4);
    TClouds& c = LoadClouds(R"(rect="0,0,100,50" imgclouds="c1" speed="4" imgclouds2="none"
        speed2="3")");
    const float steps[] = {0.001f, 10.0f, 0.5f};
    const float offsets[] = {4.0f, 8.0f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(c.Update(steps[i])) << "never finishes";
        EXPECT_EQ(c.layers.layers[0].offset, offsets[i]) << "update " << i;
    }
    EXPECT_EQ(c.layers.layers[1].offset, 0.0f) << "a layer without picture stands still";
}

// Speed 60 per second in a 50-wide rectangle with a 40-wide picture: 0.5 s gives 30, and 0.25 s
// more gives 45, still within 50. Another 0.25 s gives 60, past 50, so 40 comes off and leaves 20.
TEST_F(CloudsTest, TheObjectMovesBySecondsWrapsPastTheRectangleAndFreezesWhenHidden) {
    Picture("c1", 40, 4);
    TCloudsObject& o = LoadObject(R"(rect="0,0,50,50" imgclouds="c1" speed="60")");
    o.Update(0.5f);
    EXPECT_EQ(o.layers.layers[0].offset, 30.0f);
    o.Update(0.25f);
    EXPECT_EQ(o.layers.layers[0].offset, 45.0f) << "within the rectangle's width";
    o.Update(0.25f);
    EXPECT_EQ(o.layers.layers[0].offset, 20.0f) << "past it: back by the picture's width";
    o.visible = false;
    o.Update(1.0f);
    EXPECT_EQ(o.layers.layers[0].offset, 20.0f);
    EXPECT_EQ(o.GetKind(), 0);
}

// 100 updates at -5 reach -500 with no wrap, while an upward layer wraps by the picture's height
// of 10: 4, 8, then 12 becomes 2.
TEST_F(CloudsTest, ANegativeSpeedRunsWithoutBoundAndUpwardLayersWrapByHeight) {
    Picture("c1", 10, 10);
    TClouds& sideways = LoadClouds(R"(imgclouds="c1" speed="-5")");
    for (int i = 0; i < 100; ++i)
        sideways.Update(0.016f);
    EXPECT_EQ(sideways.layers.layers[0].offset, -500.0f);

    TClouds upwards;
    upwards.Load(Parse(R"(<Clouds imgclouds="c1" speed="4" up="true"/>)"));
    upwards.LoadImages();
    const float offsets[] = {4.0f, 8.0f, 2.0f};
    for (float expected : offsets) {
        upwards.Update(1.0f);
        EXPECT_EQ(upwards.layers.layers[0].offset, expected);
    }
}

// With x 10 and offset 7 the first copy starts at 17, and the second sits one picture width (40)
// to its left at -23. Upward, the first copy is at top 20 minus 7, which is 13, and the second is
// one picture height (20) below it at 33.
TEST_F(CloudsTest, TheEffectDrawsTheBackgroundAndTwoCopiesOfEachLayer) {
    auto sky = Picture("sky", 100, 50);
    auto layer = Picture("c1", 40, 20);
    TClouds& c = LoadClouds(R"(rect="10,20,100,50" imgback="sky" imgclouds="c1" speed="7")");
    c.Update(0.0f);
    c.Draw();
    EXPECT_EQ(Places(*sky), std::vector<float>{10.0f});
    EXPECT_EQ(Places(*layer), (std::vector<float>{17.0f, -23.0f}));

    layer->draws.clear();
    c.layers.up = true;
    c.Draw();
    EXPECT_EQ(Places(*layer, true), (std::vector<float>{13.0f, 33.0f}));
}

// With the offset 10.75 the second copy would land at -29.25, and the filter moves it half a pixel
// right to -28.75. At -29.5, -29.75 and a non-negative 10.75 the place is kept.
TEST_F(CloudsTest, TheFilterCorrectionMovesANegativeSecondCopyByHalfAPixel) {
    struct Case {
        float offset;
        float second;
    };
    // The picture is 40 wide: the second copy is 40 left of the first.
    const Case cases[] = {
        {10.75f, -28.75f}, // first's fraction above a half, second's above minus a half
        {10.5f, -29.5f},   // second's fraction exactly minus a half
        {10.25f, -29.75f}, // first's fraction below a half
        {50.75f, 10.75f},  // second not negative
    };
    auto layer = Picture("c1", 40, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        TClouds filtered;
        filtered.Load(Parse(R"(<Clouds rect="0,0,100,50" imgclouds="c1" canusefilter="true"/>)"));
        filtered.LoadImages();
        // Set directly after loading, with no Update, so the draw uses exactly this offset.
        filtered.layers.layers[0].offset = c.offset;
        layer->draws.clear();
        filtered.Draw();
        // ASSERT ends the case before Places(...)[1] can read past a shorter list.
        ASSERT_EQ(layer->draws.size(), 2u);
        EXPECT_FLOAT_EQ(Places(*layer)[1], c.second);
    }
}

// In the object, one second at speed 5 gives offset 5, so copies of the 10-wide picture fall at 5
// and -5. blendmode "additive" is recorded as 2.
TEST_F(CloudsTest, TheObjectRepeatsEachLayerLeftwardsInItsBlendMode) {
    auto layer = Picture("c1", 10, 10);
    TCloudsObject& o =
        LoadObject(R"(rect="0,0,25,10" imgclouds="c1" speed="5" blendmode="additive")");
    o.Update(1.0f);
    o.DrawSelf();
    EXPECT_EQ(Places(*layer), (std::vector<float>{5.0f, -5.0f}));
    for (const KS50::TDrawParams& params : layer->draws)
        EXPECT_EQ(params.blendMode, 2);

    layer->draws.clear();
    // 1000.5 minus a whole number of picture widths leaves 0.5. Four copies, from 20.5 back to
    // -9.5, are enough to cover the 25-wide rectangle.
    o.layers.layers[0].offset = 1000.5f; // far beyond the rectangle: only what can show
    o.DrawSelf();
    EXPECT_EQ(Places(*layer), (std::vector<float>{20.5f, 10.5f, 0.5f, -9.5f}));

    layer->draws.clear();
    o.visible = false;
    o.DrawSelf();
    EXPECT_TRUE(layer->draws.empty());
    // FreeSprite drops the layer's texture; the image holds none afterwards.
    o.FreeSprite();
    EXPECT_EQ(o.layers.layers[0].image.GetTexture(), nullptr);
}
