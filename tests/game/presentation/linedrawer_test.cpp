/*
 * Checks how TLineDrawer cuts one strip picture into two end caps and a middle, and lays the
 * pieces along a line. The fixture installs image texture makers that return one 32 x 12 recording
 * texture for any name, then calls Setup with a record of width 16; TearDown puts empty makers
 * back. Draws reads each recorded draw back as a position, an angle, a source left and a source
 * width.
 */
#include "game/presentation/linedrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/ui/uibasebox.h"
#include "tests/support/recordingtexture.h"

namespace {

// Every strip is one 32 x 12 picture: 8-pixel caps and a 16-pixel middle.
class LineDrawerTest : public testing::Test {
protected:
    // Static so that the captureless maker lambdas can return it.
    static inline std::shared_ptr<testsupport::RecordingTexture> strip;

    void SetUp() override {
        strip = std::make_shared<testsupport::RecordingTexture>(32, 12);
        TImageTextureMakers makers;
        makers.get = [](const KS50::KString&) -> KS50::TTextureRef { return strip; };
        makers.getWithMask = [](const KS50::KString&, const KS50::KString&) {
            return KS50::TTextureRef();
        };
        SetImageTextureMakers(makers);
        TUIBaseBox record;
        record.param = "textures/gui/layline1";
        record.width = 16;
        drawer.Setup(record);
    }
    void TearDown() override {
        SetImageTextureMakers(TImageTextureMakers());
        strip.reset();
    }

    struct Drawn {
        float x, y, angle;
        int32_t sourceX, width;
    };
    std::vector<Drawn> Draws() const {
        std::vector<Drawn> drawn;
        // The angle comes from the transform's first axis, and transform[2] holds the position.
        for (const KS50::TDrawParams& params : strip->draws)
            drawn.push_back({params.transform[2].x, params.transform[2].y,
                             std::atan2(params.transform[0].y, params.transform[0].x),
                             params.source.left, params.source.Width()});
        return drawn;
    }

    TLineDrawer drawer;
};

TEST_F(LineDrawerTest, TheRecordsWidthIsTheMiddleAndTheCapsShareTheRest) {
    // The caps share what the middle leaves of the 32 pixels: (32 - 16) / 2 = 8 each, with the
    // right cap starting at 8 + 16 = 24.
    EXPECT_EQ(drawer.leftCap.x, 0);
    EXPECT_EQ(drawer.leftCap.width, 8);
    EXPECT_EQ(drawer.leftCap.height, 12);
    EXPECT_EQ(drawer.middle.x, 8);
    EXPECT_EQ(drawer.middle.width, 16);
    EXPECT_EQ(drawer.rightCap.x, 24);
    EXPECT_EQ(drawer.rightCap.width, 8);
}

TEST_F(LineDrawerTest, ALineShorterThanTwoCapsDrawsOneUnrotatedLeftCap) {
    // Below two caps' 16 pixels, only the left cap is drawn, at the start point.
    drawer.SetPoints(100, 100, 105, 110); // about 11.2 pixels
    drawer.Draw();
    const std::vector<Drawn> drawn = Draws();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 100.0f);
    EXPECT_EQ(drawn[0].y, 100.0f);
    EXPECT_EQ(drawn[0].angle, 0.0f);
    EXPECT_EQ(drawn[0].sourceX, 0);
    EXPECT_EQ(drawn[0].width, 8);
}

TEST_F(LineDrawerTest, MiddlePiecesFillTheGapAndTheLastIsCutShort) {
    // c + 2w + 3 = 43 pixels, straight down.
    drawer.SetPoints(50, 10, 50, 53);
    drawer.Draw();
    const std::vector<Drawn> drawn = Draws();
    ASSERT_EQ(drawn.size(), 5u);
    const float down = std::atan2(1.0f, 0.0f);
    struct Piece {
        float y;
        int32_t sourceX, width;
    };
    // Read as piece centres, the caps sit on the end points 10 and 53, and the middles fill 14 to
    // 49: two 16s centred on 22 and 38, then the 3 left over centred on 47.5. The middles are
    // drawn first, then the left cap, then the right.
    const Piece expected[] = {
        {22.0f, 8, 16}, {38.0f, 8, 16}, {47.5f, 8, 3}, {10.0f, 0, 8}, {53.0f, 24, 8}};
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(drawn[i].x, 50.0f, 1e-4f);
        EXPECT_NEAR(drawn[i].y, expected[i].y, 1e-4f);
        EXPECT_NEAR(drawn[i].angle, down, 1e-5f);
        EXPECT_EQ(drawn[i].sourceX, expected[i].sourceX);
        EXPECT_EQ(drawn[i].width, expected[i].width);
    }
}

TEST_F(LineDrawerTest, NothingIsDrawnWithoutALineOrWhileHidden) {
    // Equal end points make no line.
    drawer.SetPoints(10, 10, 10, 10);
    drawer.Draw();
    drawer.SetPoints(10, 10, 200, 10);
    drawer.SetVisible(false);
    drawer.Draw();
    EXPECT_TRUE(strip->draws.empty());
}

TEST_F(LineDrawerTest, ADrawerNeverSetUpDrawsNothing) {
    TLineDrawer bare;
    // Before Setup the middle width is 0 and x1 is -1; a texture and points alone do not make it
    // draw.
    EXPECT_EQ(bare.middle.width, 0);
    EXPECT_EQ(bare.x1, -1);
    bare.image.SetTexture(strip);
    bare.SetPoints(0, 0, 300, 40);
    bare.Draw();
    EXPECT_TRUE(strip->draws.empty());
}

} // namespace
