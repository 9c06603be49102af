// Image and slider windows: texture names and scales, the quarter turn, the
// slider's orientation, value, thumb, drags and rail clicks.

#include <gtest/gtest.h>

#include <memory>

#include "engine/script/image.h"
#include "engine/script/slider.h"
#include "tests/engine/script/windowscriptfixture.h"
#include "tests/support/recordingtexture.h"

using namespace KS50;

namespace {

// A "?" and the options are appended to the name, alpha before mipmap, each followed by a comma.
// With neither option the name comes back unchanged.
TEST(Image, TextureNamesCarryTheLoadOptions) {
    const struct {
        bool alpha, mipmap;
        const char* name;
    } cases[] = {
        {false, false, "a.png"},
        {true, false, "a.png?alpha,"},
        {true, true, "a.png?alpha,mipmap,"},
        {false, true, "a.png?mipmap,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(TImage::TextureName("a.png", c.alpha, c.mipmap).CStr(), c.name);
    }
}

// The screen is 1024 by 768 throughout. A zero texture height, with or without a zero width, gives
// a scale of 1.0 rather than a derived one.
TEST(Image, AutoScaleFitsTheScreen) {
    const struct {
        int32_t width, height;
        float scale;
    } cases[] = {
        {512, 512, 1.5f}, {2048, 512, 1.5f}, {2048, 1024, 0.5f}, {0, 0, 1.0f}, {1024, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_FLOAT_EQ(TImage::AutoScale(1024, 768, c.width, c.height), c.scale);
    }
}

TEST(Image, SizesFollowTheTextureTheScaleAndTheQuarterTurn) {
    const auto texture = std::make_shared<testsupport::RecordingTexture>(100, 50);
    // Passing true to the constructor sets the opaque flag checked just below.
    TImage image(true);
    EXPECT_TRUE(image.GetFlags() & kWindowOpaque);
    image.SetImage(texture, 1.0f);
    EXPECT_EQ(image.GetRect(), (TRect{0, 0, 100, 50}));
    // The quarter turn swaps width and height, so the 100 by 50 texture gives a 50 by 100 rect.
    // Turning back restores the unswapped size.
    image.SetRotate(true);
    EXPECT_EQ(image.GetRect(), (TRect{0, 0, 50, 100}));
    image.SetRotate(false);
    image.SetImage(texture, 0.333f); // 33.3 and 16.65 rounded
    EXPECT_EQ(image.GetRect(), (TRect{0, 0, 33, 17}));
}

// A slider inside a probe window that records the messages coming up.
class Slider : public WindowScriptFixture {
protected:
    // Registration comes after the base set-up, whose script it uses. It lets the text in Make
    // nest each slider inside a ProbeWindow that records the slider's messages.
    void SetUp() override {
        WindowScriptFixture::SetUp();
        script->RegisterWindowType("Probe", &MakeProbe);
    }
    static TWindow* MakeProbe() { return new ProbeWindow(); }

    // Builds a 400 by 100 probe panel holding one slider. The slider's keys are spliced into its
    // script table, so each test chooses its size, orientation and start value.
    TSlider* Make(const std::string& keys) {
        Run("Probe{ name = 'panel', w = 400, h = 100, Slider{ name = 's', " + keys + " } }()");
        panel = static_cast<ProbeWindow*>(root->FindWindow("panel", 1));
        return static_cast<TSlider*>(root->FindWindow("s", -1));
    }
    // A 20 by 20 thumb.
    void GiveThumb(TSlider* slider) {
        // UpdateThumbPosition runs after the images are set, so the thumb rect reflects its 20
        // pixel size and the slider's current value.
        slider->SetThumbImages(thumb, rollover);
        slider->UpdateThumbPosition();
    }

    ProbeWindow* panel = nullptr;
    std::shared_ptr<testsupport::RecordingTexture> thumb =
        std::make_shared<testsupport::RecordingTexture>(20, 20);
    std::shared_ptr<testsupport::RecordingTexture> rollover =
        std::make_shared<testsupport::RecordingTexture>(20, 20);
};

// Without the hslider key, the longer side decides the orientation. With the key, it overrides the
// size in both directions.
TEST_F(Slider, OrientationFromTheKeyOrTheSize) {
    const struct {
        const char* keys;
        bool horizontal;
    } cases[] = {
        {"w = 200, h = 20", true},
        {"w = 20, h = 200", false},
        {"w = 200, h = 20, hslider = false", false},
        {"w = 20, h = 200, hslider = true", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TSlider* slider = Make(c.keys);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->IsHorizontal(), c.horizontal);
        // Each case removes and destroys its panel and steps once, so the next Make finds only the
        // new window named "s" and not a leftover from the previous case.
        root->RemoveChild(panel);
        manager->SafeDestroyWindow(panel);
        Step();
    }
}

TEST_F(Slider, ValuesAreClampedAndTheStartValueSendsNothing) {
    TSlider* slider = Make("w = 200, h = 20, value = 0.5");
    GiveThumb(slider);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_TRUE(panel->messages.empty());
    // The thumb travels over the rail length minus its own width, 200 - 20 = 180 pixels. At 0.5
    // its left edge is 90 and its right edge 110.
    EXPECT_EQ(slider->GetThumb()->GetRect(), (TRect{90, 0, 110, 20}));
    // Values are clamped to 0..1. The second argument chooses whether the parent is told: only the
    // first call, passing true, produces the single recorded message.
    slider->SetValue(1.7f, true);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    slider->SetValue(-0.2f, false);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    EXPECT_EQ(panel->messages, std::vector<int32_t>{kSliderValChanged});
    EXPECT_EQ(panel->names, std::vector<std::string>{"s"});
}

TEST_F(Slider, ADragPastTheEndHoldsOneWithTheThumbAtTheEnd) {
    TSlider* slider = Make("w = 200, h = 20");
    GiveThumb(slider);
    EXPECT_EQ(slider->GetRect().Height(), 20); // the thumb's thickness
    // The press at x 5 lands on the thumb, which sits at 0..20 for value 0. Moving 90 pixels over
    // the 180 pixel travel gives 0.5, and moving to 900 clamps to 1 with the thumb at 180..200.
    ASSERT_TRUE(slider->OnMouseDown({5, 5}));
    EXPECT_TRUE(slider->OnMouseMove({95, 5}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_TRUE(slider->OnMouseMove({900, 5}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    EXPECT_EQ(slider->GetThumb()->GetRect(), (TRect{180, 0, 200, 20}));
    // Each moving drag step sent a value change, and releasing sends a mouse-up message. After the
    // release, moves are no longer consumed.
    EXPECT_TRUE(slider->OnMouseUp({900, 5}));
    EXPECT_EQ(panel->messages,
              (std::vector<int32_t>{kSliderValChanged, kSliderValChanged, kSliderMouseUp}));
    EXPECT_FALSE(slider->OnMouseMove({50, 5})); // no longer dragging
}

TEST_F(Slider, ARailClickSendsOnlyAPageMessage) {
    TSlider* slider = Make("w = 200, h = 20, value = 0.5");
    GiveThumb(slider);
    // At 0.5 the thumb covers 90..110. A click at 10 lies before it and sends page up, a click at
    // 150 lies after it and sends page down, and the value stays where it was.
    EXPECT_TRUE(slider->OnMouseDown({10, 5}));
    EXPECT_TRUE(slider->OnMouseDown({150, 5}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_EQ(panel->messages, (std::vector<int32_t>{kSliderPageUp, kSliderPageDown}));
}

TEST_F(Slider, ASliderAsLongAsItsThumbIgnoresDrags) {
    // A 20 pixel rail with a 20 pixel thumb leaves zero pixels of travel, so the drag neither
    // moves the value nor sends any message.
    TSlider* slider = Make("w = 20, h = 20, hslider = true, value = 0.25");
    GiveThumb(slider);
    ASSERT_TRUE(slider->OnMouseDown({5, 5}));
    EXPECT_TRUE(slider->OnMouseMove({15, 5}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    EXPECT_TRUE(panel->messages.empty());
}

TEST_F(Slider, TheThumbShowsItsRolloverImageUnderThePointer) {
    TSlider* slider = Make("w = 200, h = 20");
    GiveThumb(slider);
    // At value 0 the thumb covers 0..20, so x 5 is over it and x 100 is not. Hover moves are not
    // consumed, while leaving the slider returns true and restores the normal image.
    EXPECT_FALSE(slider->OnMouseMove({5, 5}));
    EXPECT_EQ(slider->GetThumb()->GetTexture(), rollover);
    EXPECT_FALSE(slider->OnMouseMove({100, 5}));
    EXPECT_EQ(slider->GetThumb()->GetTexture(), thumb);
    EXPECT_TRUE(slider->OnMouseLeave());
    EXPECT_EQ(slider->GetThumb()->GetTexture(), thumb);
}

} // namespace
