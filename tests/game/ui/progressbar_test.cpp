/*
 * Pins down how TProgressBar draws. The bar is placed at (100, 200) with a 60-by-10 bar picture
 * and an 80-by-14 frame, and Setup(40, -2, -3) gives it a 40-pixel full fill and a frame offset of
 * (-2, -3). Parts records each draw of the bar picture as its x position and source rectangle. The
 * tests then check a left cap, a fill strip of width value / maximum × 40, and a right cap that
 * sits right after the fill.
 */
#include "game/ui/progressbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/ui/drawrecords.h"

using KS50::TDrawParams;
using KS50::TRect;
using testsupport::RecordingTexture;
using uitest::Give;
using uitest::Placed;
using uitest::Where;

namespace {

class ProgressBarTest : public testing::Test {
protected:
    void SetUp() override {
        // SetGeometry places the bar's corner at (100, 200); that is where the left cap draws and
        // the frame is offset from.
        bar.SetGeometry(100, 200, 0, 0);
        barPicture = Give(bar.m_bar, 60, 10);
        framePicture = Give(bar.m_frame, 80, 14);
        bar.Setup(40, -2, -3);
    }
    // The bar's parts as (x, source) after one draw.
    std::vector<std::pair<float, TRect>> Parts() {
        // Old draws are cleared first, so each call reports only the draw it makes.
        barPicture->draws.clear();
        bar.DrawSelf();
        std::vector<std::pair<float, TRect>> parts;
        for (const TDrawParams& draw : barPicture->draws)
            parts.emplace_back(Where(draw).x, draw.source);
        return parts;
    }

    TProgressBar bar;
    std::shared_ptr<RecordingTexture> barPicture, framePicture;
};

} // namespace

TEST_F(ProgressBarTest, CapsTouchAtZeroAndTheRightCapRidesOnTheFill) {
    const TRect left{0, 0, 10, 10}, right{50, 0, 60, 10};
    // Worked case: 0.5 of 1 fills 0.5 × 40 = 20 pixels, so the fill takes source x from 10 to 30
    // and the right cap moves to 110 + 20 = 130. 2 of 1 is not clamped and gives 80, and 1 of 0
    // stretches by 1e9. A value of zero or less draws no fill strip.
    const struct {
        float value, maximum;
        std::vector<std::pair<float, TRect>> parts;
    } cases[] = {
        {0.0f, 1.0f, {{100, left}, {110, right}}},
        {0.5f, 1.0f, {{100, left}, {110, TRect{10, 0, 30, 10}}, {130, right}}},
        {5.0f, 10.0f, {{100, left}, {110, TRect{10, 0, 30, 10}}, {130, right}}},
        {2.0f, 1.0f, {{100, left}, {110, TRect{10, 0, 90, 10}}, {190, right}}},
        {-0.25f, 1.0f, {{100, left}, {100, right}}},
        {1.0f, 0.0f, {{100, left}, {110, TRect{10, 0, 1000000010, 10}}, {1000000110, right}}},
        {0.0f, 0.0f, {{100, left}, {110, right}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.maximum);
        bar.m_value = c.value;
        bar.m_maximum = c.maximum;
        EXPECT_EQ(Parts(), c.parts);
    }
}

TEST_F(ProgressBarTest, FrameUnderTheBarAndAlwaysOpaque) {
    // The bar draws as a child of a half-transparent parent and with its own alpha of 0.25, yet
    // the frame and the bar parts all draw at alpha 1. The frame lands at (100 − 2, 200 − 3).
    TMyWindow parent;
    parent.m_alpha = 0.5f;
    parent.AddChild(&bar);
    bar.m_alpha = 0.25f;
    bar.DrawSelf();
    parent.RemoveChild(&bar);
    ASSERT_EQ(framePicture->draws.size(), 1u);
    EXPECT_EQ(Where(framePicture->draws[0]), (Placed{98, 197}));
    EXPECT_EQ(framePicture->draws[0].alpha, 1.0f);
    for (const TDrawParams& draw : barPicture->draws)
        EXPECT_EQ(draw.alpha, 1.0f);
    EXPECT_EQ(Where(barPicture->draws[0]).y, 200.0f);
}
