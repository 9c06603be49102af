// Dialogs (hot keys, Enter and Escape, close and link messages) and layered
// windows.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/app/keycodes.h"
#include "engine/script/button.h"
#include "engine/script/layeredwindow.h"
#include "tests/engine/script/windowfixture.h"

using namespace KS50;

namespace {

// Modifier bits as OnKeyDown receives them in these tests.
constexpr uint32_t kShift = 1, kCtrl = 2, kAlt = 4;

// A dialog on the root screen with a panel that hears its buttons' presses.
class ModalWindow : public WindowFixture {
protected:
    // The panel accepts button presses, so every button added through AddChild on the panel has
    // its presses recorded there.
    void SetUp() override {
        WindowFixture::SetUp();
        Root();
        dialog = Dialog("dlg", {0, 0, 200, 100});
        panel = new ProbeWindow("panel");
        panel->accepts = kButtonPress;
        dialog->AddChild(panel, false);
    }
    TButton* AddButton(const char* name, uint32_t flags = 0) {
        auto* button = new TButton();
        button->SetName(name);
        button->SetFlags(button->GetFlags() | flags);
        panel->AddChild(button, false);
        return button;
    }
    // The buttons pressed since the last call, by name.
    std::vector<std::string> Presses() {
        // Update delivers the queued messages first, so presses caused by key handling are
        // visible. The lists are cleared afterwards, so each call reports only new presses.
        manager->Update(0);
        std::vector<std::string> presses;
        for (size_t i = 0; i < panel->messages.size(); ++i)
            if (panel->messages[i] == kButtonPress) presses.push_back(panel->names[i]);
        panel->messages.clear();
        panel->names.clear();
        return presses;
    }

    TModalWindow* dialog = nullptr;
    ProbeWindow* panel = nullptr;
};

using Names = std::vector<std::string>;

TEST(HotKeyText, CanonicalForms) {
    // Modifiers become lower case in the fixed order shift, ctrl, alt, with "control" read as
    // ctrl. Single letters are upper-cased, named keys lower-cased, the "@" prefix is kept, and
    // empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Ctrl-S", "ctrl-S"},
        {"control-s", "ctrl-S"},
        {"Shift-F1", "shift-f1"},
        {"@a", "@A"},
        {"Enter", "enter"},
        {"@Enter", "@enter"},
        {"alt-ctrl-shift-x", "shift-ctrl-alt-X"},
        {"@", "@"},
        {"", ""},
        {"s", "S"},
    };
    for (const auto& [text, canonical] : cases) {
        SCOPED_TRACE(text);
        EXPECT_STREQ(ParseHotKey(text).CStr(), canonical);
    }
}

TEST_F(ModalWindow, HotKeysPressTheirButtons) {
    AddButton("save");
    AddButton("any");
    AddButton("ok");
    dialog->RegisterHotkey("Ctrl-S", "save");
    dialog->RegisterHotkey("@q", "any");
    dialog->RegisterHotkey("@Enter", "ok");
    struct Case {
        int32_t key;
        uint32_t modifiers;
        bool taken;
        Names pressed;
    };
    // Ctrl-S is taken only with exactly Ctrl, not with no modifiers or with Shift or Alt added. An
    // "@" key matches any modifiers, and Escape has no hot key, so it is not taken.
    const Case cases[] = {
        {'S', kCtrl, true, {"save"}},
        {'S', 0, false, {}},
        {'S', kCtrl | kShift, false, {}},
        {'S', kCtrl | kAlt, false, {}},
        {'Q', 0, true, {"any"}},
        {'Q', kCtrl | kShift | kAlt, true, {"any"}},
        {TKeyCode::Enter, 0, true, {"ok"}},
        {TKeyCode::Enter, kShift, true, {"ok"}},
        {TKeyCode::Escape, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " with " << c.modifiers);
        EXPECT_EQ(dialog->OnKeyDown(c.key, c.modifiers), c.taken);
        EXPECT_EQ(Presses(), c.pressed);
    }
    // The spelling "control-s" names the same key as "Ctrl-S".
    dialog->RegisterHotkey("control-s", "");
    // Registering an empty button name under the same canonical key leaves Ctrl-S no longer taken.
    EXPECT_FALSE(dialog->OnKeyDown('S', kCtrl));
}

TEST_F(ModalWindow, AHotKeyForAMissingButtonLogsAndIsTaken) {
    // The key is still taken when no button of that name exists, and one error naming the button
    // is logged.
    dialog->RegisterHotkey("x", "ghost");
    EXPECT_TRUE(dialog->OnKeyDown('X', 0));
    EXPECT_EQ(CountInLog("ERROR: Hot key button not found. Button:'ghost'"), 1);
    // A window of that name that is no button is not pressed either.
    panel->AddChild(new ProbeWindow("plain"), false);
    dialog->RegisterHotkey("y", "plain");
    EXPECT_TRUE(dialog->OnKeyDown('Y', 0));
    EXPECT_EQ(CountInLog("Button:'plain'"), 1);
}

TEST_F(ModalWindow, EnterWithoutADefaultButtonTellsTheFocusWindow) {
    auto* focus = new ProbeWindow("focus");
    focus->accepts = kDefaultAction;
    panel->AddChild(focus, false);
    manager->SetFocus(focus);
    // With no default button, Enter goes to the focus window as a default-action message and is
    // taken. Other characters and empty text are not taken.
    EXPECT_TRUE(dialog->OnChar(KString(TKeyCode::Enter)));
    EXPECT_EQ(focus->messages, std::vector<int32_t>{kDefaultAction});
    EXPECT_FALSE(dialog->OnChar("a"));
    EXPECT_FALSE(dialog->OnChar(""));
}

TEST_F(ModalWindow, EnterAndEscapePressTheActiveDefaultAndCancelButtons) {
    AddButton("ok", kWindowDefault);
    TButton* cancel = AddButton("cancel", kWindowCancel);
    EXPECT_TRUE(dialog->OnChar(KString(TKeyCode::Enter)));
    EXPECT_EQ(Presses(), Names{"ok"});
    EXPECT_TRUE(dialog->OnChar(KString(TKeyCode::Escape)));
    EXPECT_EQ(Presses(), Names{"cancel"});
    // A disabled cancel button is skipped: Escape is still taken but presses nothing.
    cancel->SetFlags(cancel->GetFlags() & ~kWindowEnabled);
    EXPECT_TRUE(dialog->OnChar(KString(TKeyCode::Escape)));
    EXPECT_EQ(Presses(), Names{});
}

TEST_F(ModalWindow, LinkMessagesOpenOnlyWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"http=", false},
        {"http=javascript:x", false},
        {"http=file:///etc/passwd", false},
        {"http=https://example.com/a", true},
        {"http=HTTP://example.com/", true},
    };
    // For names starting with "http=", the text after those five characters is opened only when it
    // is an http or https address in any letter case. The message is taken whether or not anything
    // opens.
    for (const auto& [name, opens] : cases) {
        SCOPED_TRACE(name);
        opened.clear();
        TMessage message(kButtonPress, name, nullptr);
        EXPECT_TRUE(dialog->OnMessage(&message));
        EXPECT_EQ(opened.size(), opens ? 1u : 0u);
        if (opens) {
            EXPECT_EQ(opened[0], std::string(name).substr(5));
        }
    }
    opened.clear();
    TMessage plain(kButtonPress, "https://example.com", nullptr);
    // A press whose name lacks the "http=" prefix is not handled as a link and is not taken.
    EXPECT_FALSE(dialog->OnMessage(&plain));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ModalWindow, CloseMessagesPopByName) {
    TMessage unnamed(kCloseWindow, "", nullptr);
    // A close message with an empty name is not taken and the dialog stays the top modal. Its own
    // name "dlg" pops it.
    EXPECT_FALSE(dialog->OnMessage(&unnamed));
    EXPECT_EQ(manager->GetTopModal(), dialog);
    TMessage named(kCloseWindow, "dlg", nullptr);
    EXPECT_TRUE(dialog->OnMessage(&named));
    EXPECT_NE(manager->GetTopModal(), dialog);
}

TEST_F(ModalWindow, TheFocusChildTakesTheFocus) {
    auto* edit = new ProbeWindow("edit");
    panel->AddChild(edit, false);
    // When the dialog is focused, focus moves on to its focus child, both when the child is set
    // and when the dialog is focused again later.
    dialog->SetFocusChild(edit); // the dialog has the focus: it passes on
    EXPECT_EQ(manager->GetFocus(), edit);
    manager->SetFocus(dialog);
    EXPECT_EQ(manager->GetFocus(), edit);
    manager->SetFocus(panel);
    // A click on the dialog while focus is elsewhere returns focus to the child and is taken. With
    // the child already focused, a second click is not taken.
    EXPECT_TRUE(dialog->OnMouseDown({1, 1}));
    EXPECT_EQ(manager->GetFocus(), edit);
    EXPECT_FALSE(dialog->OnMouseDown({1, 1}));
    // Removing and deleting the child clears both the dialog's focus child and the manager's
    // focus.
    panel->RemoveChild(edit);
    delete edit;
    EXPECT_EQ(dialog->GetFocusChild(), nullptr);
    EXPECT_EQ(manager->GetFocus(), nullptr);
}

TEST_F(ModalWindow, SelectLayer) {
    // SelectLayer chooses the layer that AddChild fills. Selecting -1 makes the next child join
    // every layer, so each of the two layers ends with two children.
    TLayeredWindow layered(2);
    auto* a = new TWindow();
    layered.AddChild(a, false);
    layered.SelectLayer(1);
    auto* b = new TWindow();
    layered.AddChild(b, false);
    layered.SelectLayer(-1);
    auto* both = new TWindow();
    layered.AddChild(both, false);
    EXPECT_EQ(layered.GetLayer(0).GetSize(), 2);
    EXPECT_EQ(layered.GetLayer(1).GetSize(), 2);

    struct Case {
        int32_t layer;
        bool aVisible, bVisible, bothVisible;
    };
    // Selecting a layer shows its children and hides the rest. -1 shows layer 0, and a layer
    // beyond the count hides all three.
    const Case cases[] = {
        {1, false, true, true},
        {0, true, false, true},
        {-1, true, false, true}, // every layer shows as layer 0
        {5, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        layered.SelectLayer(c.layer);
        EXPECT_EQ((a->GetFlags() & kWindowVisible) != 0, c.aVisible);
        EXPECT_EQ((b->GetFlags() & kWindowVisible) != 0, c.bVisible);
        EXPECT_EQ((both->GetFlags() & kWindowVisible) != 0, c.bothVisible);
    }
    // RemoveChild takes the shared child out of every layer and hands it back to the caller, which
    // deletes it.
    EXPECT_TRUE(layered.RemoveChild(both));
    EXPECT_EQ(layered.GetLayer(0).GetSize(), 1);
    EXPECT_EQ(layered.GetLayer(1).GetSize(), 1);
    delete both;
}

} // namespace
