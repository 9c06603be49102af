// Button windows: layers from "graphics", the mask, toggles and radio
// groups, and what a press posts and runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assetmanager.h"
#include "engine/script/button.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/sound.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanager.h"
#include "engine/sound/sounddatasource.h"
#include "platform/audio/device.h"
#include "tests/engine/script/windowscriptfixture.h"
#include "tests/support/oggwriter.h"
#include "tests/support/recordingtexture.h"

using namespace KS50;

namespace {

// Builds buttons directly or from script descriptions, and reads the state they switch to.
class Button : public WindowScriptFixture {
protected:
    // The 10 by 10 size puts the points the tests use, such as {1, 1} and {6, 6}, inside the
    // button. The toggle state is set before the type.
    TButton* Add(TWindow* parent, const char* name, int32_t type, bool on = false) {
        auto* button = new TButton();
        button->SetName(name);
        button->SetSize(10, 10);
        parent->AddChild(button, true);
        if (on) button->SetToggleState(true);
        button->SetType(type);
        return button;
    }
    // Collects the names of the windows in one of a button's layers, in list order.
    static std::vector<std::string> Names(const TQxLinkList<TWindow*>& layer) {
        std::vector<std::string> names;
        for (auto it = layer.Begin(); !(it == layer.End()); ++it)
            names.push_back((*it)->GetName().CStr());
        return names;
    }
};

// With three entries, layer 1 reuses image0, layer 2 gets image2, and layer 3 stays empty.
TEST_F(Button, AnEmptyGraphicsEntryRepeatsThePreviousImage) {
    Run("Button{ name = 'b', graphics = { 'first.png', '', 'third.png' } }()");
    auto* button = dynamic_cast<TButton*>(root->FindWindow("b", 1));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Names(button->GetLayer(0)), std::vector<std::string>{"image0"});
    EXPECT_EQ(Names(button->GetLayer(1)), std::vector<std::string>{"image0"});
    EXPECT_EQ(Names(button->GetLayer(2)), std::vector<std::string>{"image2"});
    EXPECT_TRUE(Names(button->GetLayer(3)).empty());
    EXPECT_EQ(button->GetCurrentLayer(), 0); // the normal state after the children
}

// Pixel 0 has every channel at 19 and does not react. Pixel 1 has green at 20 and alpha at 0 and
// does react, so one channel above 19 is enough whatever the alpha. Pixel x 2 is past the 2-pixel
// width.
TEST_F(Button, AMaskChannelAbove19Reacts) {
    TButton* button = Add(root, "masked", TButton::kPush);
    button->SetSize(2, 1);
    const auto mask = std::make_shared<testsupport::RecordingTexture>(2, 1);
    mask->pixels[0] = TColor32(19, 19, 19, 255);
    mask->pixels[1] = TColor32(0, 20, 0, 0);
    button->SetMask(mask);
    EXPECT_TRUE(button->IsOutside({0, 0}));
    EXPECT_FALSE(button->IsOutside({1, 0}));
    EXPECT_TRUE(button->IsOutside({2, 0})); // off the button
}

// The press shows layer 1. The release turns the toggle on and leaves the button hovered, which
// shows layer 3.
TEST_F(Button, AToggleFlipsOnceAndShowsTheHoverImageOfItsNewState) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    TButton* button = Add(dialog, "t", TButton::kToggle);
    EXPECT_TRUE(button->OnMouseDown({1, 1}));
    EXPECT_EQ(button->GetCurrentLayer(), 1); // the image a press switches to
    EXPECT_TRUE(button->OnMouseUp({1, 1}));
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(button->GetState(), TButton::kHover);
    EXPECT_EQ(button->GetCurrentLayer(), 3); // on, with hover
}

// The group starts on b and e split the panel into {a}, {b, c, d} and {e, f}. Switching d on
// clears b and c only, which gives "100111".
TEST_F(Button, SwitchingOnARadioButtonStaysWithinItsGroup) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    auto* panel = new TWindow();
    dialog->AddChild(panel, false);
    std::vector<TButton*> buttons;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        buttons.push_back(Add(panel, name, TButton::kRadio, true));
    for (int i : {1, 4})
        buttons[i]->SetFlags(buttons[i]->GetFlags() | kWindowBeginGroup);
    buttons[3]->SetToggleState(true);
    std::string states;
    for (TButton* button : buttons)
        states += button->GetToggleState() ? '1' : '0';
    EXPECT_EQ(states, "100111");

    auto* loose = new TWindow(); // no group start: nothing else changes
    dialog->AddChild(loose, false);
    // x is on as added; switching y on afterwards leaves x on.
    TButton* x = Add(loose, "x", TButton::kRadio, true);
    Add(loose, "y", TButton::kRadio)->SetToggleState(true);
    EXPECT_TRUE(x->GetToggleState());
}

TEST_F(Button, ACloseButtonPostsCloseThenPressAndSetsTheReturnValue) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    auto* panel = new ProbeWindow("panel");
    panel->accepts = kCloseWindow; // the dialog stays, so the press still reaches the panel
    dialog->AddChild(panel, false);
    TButton* button = Add(panel, "ok", TButton::kPush);
    button->SetFlags(button->GetFlags() | kWindowClose);
    manager->SetFocus(panel);
    // DoAction answers false here, because the dialog survives the press.
    EXPECT_FALSE(button->DoAction());
    EXPECT_EQ(Global("gReturnValue"), "ok");
    // Both messages are posted, and they reach the panel only on this Step: the close first, named
    // by the dialog's id, then the press, named by the button.
    Step();
    EXPECT_EQ(panel->messages, (std::vector<int32_t>{kCloseWindow, kButtonPress}));
    EXPECT_EQ(panel->names, (std::vector<std::string>{dialog->GetIdString().CStr(), "ok"}));
}

// The command pops its own dialog, so DoAction answers true and the root becomes the top modal
// again.
TEST_F(Button, ACommandThatDestroysItsDialogAnswersTrue) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    TButton* button = Add(dialog, "go", TButton::kPush);
    Run("SetCommand('go', function() ran = true; DoPopModal('dlg') end)");
    // A script that waits for messages forever is running before the press, as in the other test
    // that runs a command.
    Run("return function() while true do WaitForMessage() end end");
    EXPECT_TRUE(button->DoAction());
    EXPECT_EQ(Global("ran"), "true");
    EXPECT_EQ(manager->GetTopModal(), root);
}

TEST_F(Button, ACommandFromTheDescriptionRunsWithItsName) {
    Run("return function() while true do WaitForMessage() end end");
    // The name holds Lua closing brackets and a comment marker. It comes back word for word, and y
    // stays nil, so no part of the name ran as code.
    Run("Button{ name = 'x]]; y=1 --', command = function() pressed = GetButtonName() end }()");
    auto* button = dynamic_cast<TButton*>(root->FindWindow("x]]; y=1 --", 1));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->DoAction());
    EXPECT_EQ(Global("pressed"), "x]]; y=1 --");
    EXPECT_EQ(Global("y"), "nil");
}

// A button's sounds heard on a loopback device. Both are the same short tone
// started in phase, the press four times as loud as the rollover, so that the
// level of a step tells which sounds it started and how often.
class ButtonSound : public Button {
protected:
    // The rate for both the loopback device and the encoded tones.
    static constexpr int kRate = 44100;

    // The builders are cleared and only Ogg is registered, so the .ogg files decode. The raw
    // loopback pointer is taken before the device moves into the sound manager, which Heard needs
    // for Render.
    void SetUp() override {
        Button::SetUp();
        ClearDataSourceBuilders();
        RegisterOggDataSource();
        assets = std::make_unique<TAssetManager>();
        platform::audio::Result result = platform::audio::kOk;
        auto device = platform::audio::Device::OpenLoopback(kRate, &result);
        ASSERT_TRUE(device);
        loopback = device.get();
        sounds = std::make_unique<TSoundManager>(std::move(device));
        Write("press.ogg", Tone(0.4));
        Write("roll.ogg", Tone(0.1));
    }
    // The sound manager goes first, then the assets, then the base fixture.
    void TearDown() override {
        sounds.reset();
        assets.reset();
        Button::TearDown();
    }
    // A 440 Hz stereo tone of 0.05 s at the given amplitude. The amplitudes 0.4 and 0.1 give the 4
    // to 1 ratio the test checks.
    static std::string Tone(double amplitude) {
        return testsupport::EncodeOgg(testsupport::MakeTone(440.0, 0.05, 2, kRate, amplitude), 2,
                                      kRate);
    }
    std::string Path(const char* name) const { return std::string("::") + Native(name).CStr(); }
    // The loudest sample of the next 0.1 s, which outlasts every sound started before.
    float Heard() {
        // The manager is updated before rendering, and 0.1 s at 44100 Hz is 4410 frames of two
        // channels, or 8820 floats.
        sounds->Update();
        std::vector<float> out(static_cast<size_t>(kRate / 10) * 2);
        EXPECT_TRUE(loopback->Render(out.data(), kRate / 10));
        float peak = 0.0f;
        for (float sample : out)
            peak = std::max(peak, std::abs(sample));
        return peak;
    }
    // What one play of the sound file sounds like.
    float HeardOnce(const char* name) {
        // Plays the file once, on its own, to give a reference level.
        TSound::Get(KString((Path(name) + "?inmemory").c_str()), true)->Play(false, 0.0f);
        return Heard();
    }

    std::unique_ptr<TAssetManager> assets;
    std::unique_ptr<TSoundManager> sounds;
    platform::audio::Device* loopback = nullptr;
};

TEST_F(ButtonSound, ThePressSoundPlaysOncePerClickAndTheRolloverOnEnteringHover) {
    Run("Button{ name = 'b', sound = [[" + Path("press.ogg") + "]], rolloversound = [[" +
        Path("roll.ogg") + "]] }()");
    auto* button = dynamic_cast<TButton*>(root->FindWindow("b", 1));
    ASSERT_NE(button, nullptr);
    button->SetSize(10, 10);
    // Each sound is measured alone first. The tolerance of a third of a rollover level separates
    // 0, one rollover, and press plus rollover, which is about 5 rollovers.
    const float press = HeardOnce("press.ogg"), roll = HeardOnce("roll.ogg");
    ASSERT_GT(roll, 0.05f);
    EXPECT_NEAR(press / roll, 4.0f, 0.4f);
    const float tolerance = roll / 3;
    // Each Heard covers 0.1 s and the tone lasts 0.05 s, so the reference plays have ended.
    EXPECT_EQ(Heard(), 0.0f); // nothing left playing

    // On the second click the button is already hovered after the first release, so entering plays
    // no rollover. The release plays the press and, on going back to hover, the rollover: 0.4 +
    // 0.1 in phase.
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        const struct {
            const char* step;
            std::function<void()> act;
            float level;
        } steps[] = {
            {"enter",
             [&] {
                 button->OnMouseMove({5, 5});
             },
             click == 0 ? roll : 0.0f},
            {"move inside",
             [&] {
                 button->OnMouseMove({6, 6});
             },
             0.0f},
            {"press",
             [&] {
                 button->OnMouseDown({6, 6});
             },
             0.0f},
            {"release: click, back to hover",
             [&] {
                 button->OnMouseUp({6, 6});
             },
             press + roll},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.step);
            step.act();
            EXPECT_NEAR(Heard(), step.level, tolerance);
        }
    }
    // Leaving starts no sound.
    button->OnMouseLeave();
    EXPECT_EQ(Heard(), 0.0f);
}

} // namespace
