/*
 * Tests a slider whose value runs from 0 to 1 along a track between two margins, covering press,
 * drag, release, thumb hit testing, drawing and clamping. The fixture makes the widget 120 pixels
 * wide with margins of 10, so x = 10 means 0 and x = 110 means 1. A SliderLog listener turns each
 * callback into a string, so the tests can compare exact sequences. Recording textures let the
 * drawing test read back where each picture went.
 */
#include "game/ui/baseslider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/basesliderlistener.h"
#include "game/ui/gamecursors.h"
#include "tests/game/ui/drawrecords.h"

using testsupport::RecordingTexture;
using uitest::Give;
using uitest::Placed;
using uitest::Where;

namespace {

// Each callback becomes "change" or "release", then the window id and the value as std::to_string
// prints it, for example "change 3 0.000000".
struct SliderLog : TBaseSliderListener {
    void OnSliderChange(int id, float value) override {
        calls.push_back("change " + std::to_string(id) + " " + std::to_string(value));
    }
    void OnSliderRelease(int id, float value) override {
        calls.push_back("release " + std::to_string(id) + " " + std::to_string(value));
    }
    std::vector<std::string> calls;
};

class BaseSliderTest : public testing::Test {
protected:
    void SetUp() override {
        slider.SetGeometry(0, 0, 120, 10); // margins of 10: the track spans 100 pixels
        slider.m_margin = 10;
        slider.m_windowId = 3;
        slider.SetSliderListener(&log);
        // The thumb picture is 8 pixels wide, so the thumb covers 4 pixels left of its centre and
        // 3 to the right.
        track = Give(slider.m_track, 120, 10);
        thumb = Give(slider.m_thumb, 8, 16);
    }
    void TearDown() override { TGameCursors::FreeInstance(); }

    TBaseSlider slider;
    SliderLog log;
    std::shared_ptr<RecordingTexture> track, thumb;
};

} // namespace

// Each drag maps x to (x - 10) / 100, clamped to 0..1. For example, 85 gives 0.75. A change is
// reported only when the value moves, so 600 after 500 and 5 after -40 report nothing. The first
// press lands off the thumb, so it sets 0.5 without a report.
TEST_F(BaseSliderTest, DraggedPastEitherEndItStopsAndTellsOnlyChanges) {
    slider.OnMouseDown(60, 5, 1);
    EXPECT_FLOAT_EQ(slider.m_value, 0.5f) << "a press off the thumb moves it there";
    EXPECT_TRUE(log.calls.empty());
    const struct {
        int x;
        float value;
        bool told;
    } steps[] = {{60, 0.5f, false},  {85, 0.75f, true}, {500, 1.0f, true},
                 {600, 1.0f, false}, {-40, 0.0f, true}, {5, 0.0f, false}};
    for (const auto& step : steps) {
        const size_t before = log.calls.size();
        slider.OnMouseDrag(step.x, 5, 1);
        EXPECT_FLOAT_EQ(slider.m_value, step.value) << step.x;
        EXPECT_EQ(log.calls.size() - before, step.told ? 1u : 0u) << step.x;
    }
    // A release at an unchanged value still reports a change and then a release, in that order.
    log.calls.clear();
    slider.OnMouseUp(5, 5, 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"change 3 0.000000", "release 3 0.000000"}));
}

TEST_F(BaseSliderTest, TheGrabZoneIsTheThumbPicture) {
    slider.SetValue(0.25f); // centre at 10 + 25 = 35, picture from 31 to 38
    const struct {
        int x;
        bool grabbed;
    } cases[] = {{30, false}, {31, true}, {35, true}, {38, true}, {39, false}};
    for (const auto& c : cases) {
        // Each case starts from a fresh state, because a press off the thumb both moves the value
        // and leaves the slider dragging.
        slider.m_dragging = false;
        slider.SetValue(0.25f);
        EXPECT_EQ(slider.IsOnThumb(c.x), c.grabbed) << c.x;
        slider.OnMouseDown(c.x, 5, 1);
        EXPECT_EQ(slider.m_dragging, c.grabbed) << c.x;
        if (c.grabbed) {
            EXPECT_FLOAT_EQ(slider.m_value, 0.25f) << "a grab does not move it";
        }
    }
}

// SetValue(7) clamps to 1, so the thumb's centre is 50 + 10 + 100 and its left edge is 4 pixels
// before that. The y offsets move the track to 60 + 2 and the thumb to 60 - 3. The alpha is passed
// through to the thumb's draw.
TEST_F(BaseSliderTest, DrawsTheThumbCentredOnItsValue) {
    slider.SetGeometry(50, 60, 120, 10);
    slider.m_trackYOffset = 2;
    slider.m_thumbYOffset = -3;
    slider.m_alpha = 0.5f;
    slider.SetValue(7.0f);
    EXPECT_EQ(slider.m_value, 1.0f);
    slider.DrawSelf();
    ASSERT_EQ(thumb->draws.size(), 1u);
    EXPECT_EQ(Where(track->draws[0]), (Placed{50, 62}));
    EXPECT_EQ(Where(thumb->draws[0]), (Placed{50 + 10 + 100 - 4, 57}));
    EXPECT_EQ(thumb->draws[0].alpha, 0.5f);
}

// With a width of 20 and margins of 10, the track has no pixels, and neither a press nor a drag
// changes the value.
TEST_F(BaseSliderTest, ATrackWithoutRoomLeavesTheValue) {
    slider.SetGeometry(0, 0, 20, 10);
    slider.SetValue(0.5f);
    slider.OnMouseDown(100, 5, 1);
    slider.OnMouseDrag(3, 5, 1);
    EXPECT_EQ(slider.m_value, 0.5f);
}
