// Button windows: layers from "graphics", the mask, toggles and radio
// groups, and what a press posts and runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/script/button.h"
#include "tests/engine/script/windowscriptfixture.h"
#include "tests/support/recordingtexture.h"

using namespace KS50;

namespace {

class Button : public WindowScriptFixture {
protected:
    TButton* Add(TWindow* parent, const char* name, int32_t type, bool on = false) {
        auto* button = new TButton();
        button->SetName(name);
        button->SetSize(10, 10);
        parent->AddChild(button, true);
        if (on) button->SetToggleState(true);
        button->SetType(type);
        return button;
    }
    static std::vector<std::string> Names(const TQxLinkList<TWindow*>& layer) {
        std::vector<std::string> names;
        for (auto it = layer.Begin(); !(it == layer.End()); ++it)
            names.push_back((*it)->GetName().CStr());
        return names;
    }
};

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
    EXPECT_FALSE(button->DoAction());
    EXPECT_EQ(Global("gReturnValue"), "ok");
    Step();
    EXPECT_EQ(panel->messages, (std::vector<int32_t>{kCloseWindow, kButtonPress}));
    EXPECT_EQ(panel->names, (std::vector<std::string>{dialog->GetIdString().CStr(), "ok"}));
}

TEST_F(Button, ACommandThatDestroysItsDialogAnswersTrue) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    TButton* button = Add(dialog, "go", TButton::kPush);
    Run("SetCommand('go', function() ran = true; DoPopModal('dlg') end)");
    Run("return function() while true do WaitForMessage() end end");
    EXPECT_TRUE(button->DoAction());
    EXPECT_EQ(Global("ran"), "true");
    EXPECT_EQ(manager->GetTopModal(), root);
}

TEST_F(Button, ACommandFromTheDescriptionRunsWithItsName) {
    Run("return function() while true do WaitForMessage() end end");
    Run("Button{ name = 'x]]; y=1 --', command = function() pressed = GetButtonName() end }()");
    auto* button = dynamic_cast<TButton*>(root->FindWindow("x]]; y=1 --", 1));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->DoAction());
    EXPECT_EQ(Global("pressed"), "x]]; y=1 --");
    EXPECT_EQ(Global("y"), "nil");
}

} // namespace
