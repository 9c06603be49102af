// Text edits: typing, the filter, the cursor's blink, passwords, paste, the
// Tab group and the changed messages they post.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/timer.h"
#include "platform/os/timer.h"
#include "engine/script/button.h"
#include "engine/script/textedit.h"
#include "tests/engine/script/stringrows.h"
#include "tests/engine/script/widgetfixture.h"

using namespace KS50;

namespace {

// Special keys arrive in OnKeyDown, and in the characters passed to EditText, as these negative
// codes. The modifiers are bits.
constexpr int32_t kLeft = -126, kRight = -125, kDelete = -1, kPaste = -124;
constexpr uint32_t kCtrl = 0x2, kAlt = 0x4, kExtended = 0x8;

// An edit that records what its filter is asked, then answers as the default.
class RecordingEdit : public TTextEdit {
public:
    static TWindow* ClassId() { return new RecordingEdit(); }
    // Each question is recorded, as a kind and a character, before the base class answers, so the
    // edit behaves as a plain TTextEdit.
    bool EditText(int32_t kind, int32_t character) override {
        asked.emplace_back(kind, character);
        return TTextEdit::EditText(kind, character);
    }
    // What the window shows: the markup handed to the text.
    KString Shown() { return TText::GetLabel(); }
    // Questions in the order they were asked. Tests clear it to look at one step.
    std::vector<std::pair<int32_t, int32_t>> asked;
};

class TextEdit : public WidgetFixture {
protected:
    RecordingEdit* Edit(const std::string& keys = "") {
        // Every edit is named 'edit', which Changes counts on. Extra keys are spliced into the
        // table and must begin with ", ".
        return Build<RecordingEdit>("{ name = 'edit', w = 300, h = 40" + keys + " }");
    }
    // Sends one OnChar per byte, so it is only used for single-byte characters; the two-byte
    // character is sent whole with OnChar instead.
    static void Type(TTextEdit* edit, const std::string& text) {
        for (char c : text)
            edit->OnChar(KString(std::string(1, c).c_str()));
    }
    // How many text-edit-changed messages reached the dialog.
    int Changes() {
        Deliver();
        int count = 0;
        for (const auto& [type, name] : dialog->received)
            count += type == kTextEditChanged && name == "edit";
        dialog->received.clear();
        return count;
    }
    // Moves the fake time into the middle of the cursor's visible or hidden
    // phase (the edits' clocks start with the test) and updates the edit.
    void Blink(TTextEdit* edit, bool visible) {
        // The cursor cycle is 800 ms, hidden at phase 200 and visible at phase 600. Example: 250
        // ms after the start, visible advances (600 + 800 - 250) % 800 = 350 to phase 600, and
        // hidden advances 750 to phase 1000 % 800 = 200. The + 800 keeps the unsigned sum from
        // going below zero.
        const uint32_t target = visible ? 600 : 200;
        const uint32_t phase = (GetTimer() - m_started) % 800;
        timer.Advance((target + 800 - phase) % 800);
        edit->UpdateText();
    }

    // Fake time starts at 1000. m_started is declared after timer, so members are built in that
    // order and it reads the fake time.
    platform::FakeTimer timer{1000};
    uint32_t m_started = GetTimer();
};

// "ac", Left, then "b" gives "abc" and three changed messages. Delete and Backspace then leave
// "a", and only the Backspace posts.
TEST_F(TextEdit, TypingInsertsAtTheCursorAndPostsEachCharacter) {
    RecordingEdit* edit = Edit();
    Type(edit, "ac");
    EXPECT_TRUE(edit->OnKeyDown(kLeft, 0));
    Type(edit, "b");
    EXPECT_STREQ(edit->GetLabel().CStr(), "abc");
    EXPECT_EQ(Changes(), 3);
    EXPECT_TRUE(edit->OnKeyDown(kDelete, 0)); // removes the "c" after the cursor
    EXPECT_TRUE(edit->OnChar("\b"));          // and Backspace the "b" before it
    EXPECT_STREQ(edit->GetLabel().CStr(), "a");
    EXPECT_EQ(Changes(), 1); // Delete posts nothing
}

TEST_F(TextEdit, AFullTextRefusesTheNextCharacterAndSaysSo) {
    // With length 3, the fourth character is asked about as an insert, then reported as refused,
    // and OnChar returns false. The three changes counted are from typing "abc".
    RecordingEdit* edit = Edit(", length = 3");
    Type(edit, "abc");
    edit->asked.clear();
    EXPECT_FALSE(edit->OnChar("d"));
    EXPECT_STREQ(edit->GetLabel().CStr(), "abc");
    const std::vector<std::pair<int32_t, int32_t>> asked{{kEditInsert, 'd'}, {kEditRefused, 'd'}};
    EXPECT_EQ(edit->asked, asked);
    EXPECT_EQ(Changes(), 3);
}

TEST_F(TextEdit, NothingToDeleteChangesNothingAndPostsNothing) {
    RecordingEdit* edit = Edit();
    Type(edit, "ab");
    // Clears the messages from typing, so the final count covers only the refused edits.
    Changes();
    edit->asked.clear();
    EXPECT_TRUE(edit->OnKeyDown(kDelete, 0)); // at the end
    edit->SetLabel("ab");
    // Two Lefts reach the start of "ab", so SetLabel leaves the cursor at the end.
    edit->OnKeyDown(kLeft, 0);
    edit->OnKeyDown(kLeft, 0);
    EXPECT_FALSE(edit->OnChar("\b")); // at the start
    // Left at the start is still taken, but the filter is told it was refused.
    EXPECT_TRUE(edit->OnKeyDown(kLeft, 0));
    EXPECT_STREQ(edit->GetLabel().CStr(), "ab");
    EXPECT_EQ(Changes(), 0);
    const std::vector<std::pair<int32_t, int32_t>> asked{{kEditRefused, kDelete},
                                                         {kEditMove, kLeft},
                                                         {kEditMove, kLeft},
                                                         {kEditRefused, '\b'},
                                                         {kEditRefused, kLeft}};
    EXPECT_EQ(edit->asked, asked);
}

TEST_F(TextEdit, EnterAndEscapeAreNotTakenAndPostNothing) {
    RecordingEdit* edit = Edit();
    EXPECT_FALSE(edit->OnChar("\r"));
    EXPECT_FALSE(edit->OnChar("\x1b"));
    EXPECT_EQ(Changes(), 0);
    // Enter is asked about as kEditEnter, Escape is not asked about at all, and neither is taken.
    EXPECT_EQ(edit->asked, (std::vector<std::pair<int32_t, int32_t>>{{kEditEnter, '\r'}}));
}

TEST_F(TextEdit, IgnoredAndControlCharactersAreSwallowedButReported) {
    // Space and dash are ignored, and the control character is taken but not inserted. All six
    // characters post a change, inserted or not.
    RecordingEdit* edit = Edit(", ignore = ' -'");
    Type(edit, "a b-c");
    EXPECT_TRUE(edit->OnChar("\x01"));
    EXPECT_STREQ(edit->GetLabel().CStr(), "abc");
    EXPECT_EQ(Changes(), 6);
}

TEST_F(TextEdit, NonAsciiNeedsUtf8OrAPassword) {
    struct Case {
        const char* keys;
        bool accepted;
    };
    const Case cases[] = {
        {", utf8 = false", false},
        {", utf8 = false, password = true", true},
        {"", true}, // utf8 is on by default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RecordingEdit* edit = Edit(c.keys);
        EXPECT_EQ(edit->OnChar("\xc3\xa9"), c.accepted); // é
        // The accepted character is two bytes yet the length is 1, so Length counts code points.
        EXPECT_EQ(edit->GetLabel().Length(), c.accepted ? 1 : 0);
        EXPECT_EQ(Changes(), c.accepted ? 1 : 0);
    }
}

TEST_F(TextEdit, APasswordShowsAStarPerCodePoint) {
    RecordingEdit* edit = Edit(", password = true");
    // The typed text keeps its real bytes, while the markup shows one star per code point, three
    // for "p", the two-byte character and "t".
    edit->SetLabel("p\xc3\xa9t");
    EXPECT_STREQ(edit->GetLabel().CStr(), "p\xc3\xa9t");
    EXPECT_STREQ(edit->Shown().CStr(), "***");
    manager->SetFocus(edit);
    Blink(edit, true);
    EXPECT_STREQ(edit->Shown().CStr(), "***<cursor>");
    edit->OnKeyDown(kLeft, 0);
    // Left moves the cursor mark before the last star.
    EXPECT_STREQ(edit->Shown().CStr(), "**<cursor>*");
    Blink(edit, false);
    EXPECT_STREQ(edit->Shown().CStr(), "***");
}

TEST_F(TextEdit, TheCursorBlinksOnlyInTheFocusWindow) {
    RecordingEdit* edit = Edit();
    edit->SetLabel("ab");
    Blink(edit, true);
    // Without focus no cursor is shown, even in the visible phase.
    EXPECT_STREQ(edit->Shown().CStr(), "ab");
    manager->SetFocus(edit);
    edit->UpdateText();
    EXPECT_STREQ(edit->Shown().CStr(), "ab<cursor>");
    Blink(edit, false);
    EXPECT_STREQ(edit->Shown().CStr(), "ab");
}

// Blink leaves the phase at 200, hidden. Adding 450 gives 650, in the visible half, and the
// manager's Update redraws the edit without a direct UpdateText call.
TEST_F(TextEdit, TheDialogsAnimationUpdatesTheCursorFiveTimesASecond) {
    RecordingEdit* edit = Edit();
    edit->SetLabel("ab");
    manager->SetFocus(edit);
    Blink(edit, false);
    ASSERT_STREQ(edit->Shown().CStr(), "ab");
    timer.Advance(450); // into the visible phase, past the 200 ms step
    manager->Update(0);
    EXPECT_STREQ(edit->Shown().CStr(), "ab<cursor>");
}

TEST_F(TextEdit, TypedMarkupShowsAsTextAndPressesNothing) {
    auto* button = new TButton();
    button->SetName("ok");
    dialog->AddChild(button, false);
    RecordingEdit* edit = Edit(", length = 40");
    manager->SetFocus(edit);
    Type(edit, "<a id='ok'>x</a>\\");
    EXPECT_STREQ(edit->GetLabel().CStr(), "<a id='ok'>x</a>\\");
    Blink(edit, true);
    // In the markup, each '<' gets a backslash before it and a typed backslash is doubled, so the
    // text draws as typed and holds no link.
    EXPECT_STREQ(edit->Shown().CStr(), "\\<a id='ok'>x\\</a>\\\\<cursor>");
    // The press and release on the edit are not taken, and no button press reaches the dialog.
    EXPECT_FALSE(edit->OnMouseDown({5, 20}));
    EXPECT_FALSE(edit->OnMouseUp({5, 20}));
    Deliver();
    for (const auto& [type, name] : dialog->received)
        EXPECT_NE(type, kButtonPress);
}

TEST_F(TextEdit, PasteReplacesTheTextWithoutLineBreaksOrIgnoredCharacters) {
    struct Case {
        const char* keys;
        const char* clipboard;
        const char* text;
    };
    const Case cases[] = {
        {"", "one\r\ntwo", "onetwo"},
        {", length = 4", "abcdef", "abcd"},
        {", ignore = '-'", "a-b-c", "abc"},
        {", utf8 = false", "caf\xc3\xa9", "old"}, // not ASCII: nothing happens
        {"", "", "old"},
        {"", "\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        RecordingEdit* edit = Edit(c.keys);
        edit->SetLabel("old");
        // The fixture's clipboard is what the paste reads.
        clipboard = c.clipboard;
        EXPECT_TRUE(edit->OnKeyDown('V', kCtrl));
        EXPECT_STREQ(edit->GetLabel().CStr(), c.text);
        // Ctrl+V is taken in every case, and a paste posts no changed message.
        EXPECT_EQ(Changes(), 0);
    }
}

TEST_F(TextEdit, ThePasteKeyPastesAndTheCursorEndsAfterIt) {
    RecordingEdit* edit = Edit();
    clipboard = "xy";
    EXPECT_TRUE(edit->OnKeyDown(kPaste, 0));
    Type(edit, "z");
    // The cursor ends after the pasted "xy", so the next character is added after it.
    EXPECT_STREQ(edit->GetLabel().CStr(), "xyz");
}

TEST_F(TextEdit, OtherKeysAreTakenUnlessAModifierIsHeld) {
    RecordingEdit* edit = Edit();
    struct Case {
        int32_t key;
        uint32_t modifiers;
        bool taken;
    };
    // Letters are taken with no modifier or with 0x1, and not with Ctrl, Alt or the extended bit.
    // '[' is not taken. Key downs insert nothing; text only comes in through OnChar.
    const Case cases[] = {
        {'A', 0, true},     {'A', 0x1, true},        {'A', kCtrl, false},
        {'A', kAlt, false}, {'A', kExtended, false}, {'[', 0, false}, // above "Z"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(edit->OnKeyDown(c.key, c.modifiers), c.taken);
    }
    EXPECT_STREQ(edit->GetLabel().CStr(), "");
}

TEST_F(TextEdit, TheInitialLabelIsNeverTranslated) {
    Write("strings.xml", StringSheet(StringRow("hello", "bonjour")));
    ASSERT_TRUE(strings.Load(KString("::") + Native("strings.xml")));
    // Translation is on before the edit is built, yet the edit keeps the raw label.
    manager->SetTranslateLabels(true);
    RecordingEdit* edit = Edit(", label = 'hello'");
    EXPECT_STREQ(edit->GetLabel().CStr(), "hello");
    EXPECT_TRUE(manager->SetTranslateLabels(true)); // restored afterwards
}

// The edits of one dialog share one group, including an edit inside a child panel, in the order
// they were built. Tab moves the focus to the next enabled edit, wraps from the last to the first,
// is not taken, and posts no change.
TEST_F(TextEdit, TabMovesToTheNextActiveEditOfTheDialogAndWraps) {
    auto* panel = new TWindow();
    dialog->AddChild(panel, false);
    RecordingEdit* first = Edit();
    auto* second = Build<RecordingEdit>("{ name = 'second', w = 100, h = 20 }", panel);
    RecordingEdit* third = Edit();
    ASSERT_EQ(first->GetTabGroup(), third->GetTabGroup());
    ASSERT_EQ(first->GetTabGroup(), second->GetTabGroup());
    EXPECT_EQ(*first->GetTabGroup(), (TTextEditGroup{first, second, third}));
    manager->SetFocus(first);
    EXPECT_FALSE(first->OnChar("\t"));
    EXPECT_EQ(manager->GetFocus(), second);
    // With second disabled, Tab from third wraps to first, and Tab from first goes past second to
    // third.
    second->SetFlags(second->GetFlags() & ~kWindowEnabled);
    EXPECT_FALSE(third->OnChar("\t"));
    EXPECT_EQ(manager->GetFocus(), first);
    EXPECT_FALSE(first->OnChar("\t")); // the disabled one is skipped
    EXPECT_EQ(manager->GetFocus(), third);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(TextEdit, WithNoOtherActiveEditTheFocusStays) {
    RecordingEdit* only = Edit();
    RecordingEdit* hidden = Edit();
    // A hidden edit is no Tab target, so the focus stays where it was.
    hidden->SetFlags(hidden->GetFlags() & ~kWindowVisible);
    manager->SetFocus(only);
    EXPECT_FALSE(only->OnChar("\t"));
    EXPECT_EQ(manager->GetFocus(), only);
}

TEST_F(TextEdit, ADestroyedEditLeavesItsGroup) {
    RecordingEdit* first = Edit();
    RecordingEdit* second = Edit();
    // The group is kept from before the delete, and the deleted edit must be gone from it.
    const auto group = first->GetTabGroup();
    dialog->RemoveChild(second);
    delete second;
    EXPECT_EQ(*group, (TTextEditGroup{first}));
    manager->SetFocus(first);
    EXPECT_FALSE(first->OnChar("\t"));
    EXPECT_EQ(manager->GetFocus(), first);
}

TEST_F(TextEdit, AnEditOutsideADialogHasNoGroup) {
    // An edit made outside any dialog gets no group from BuildTabGroup, and Tab is not taken. The
    // test deletes it because no window owns it.
    auto* loose = static_cast<TTextEdit*>(TTextEdit::ClassId());
    loose->BuildTabGroup();
    EXPECT_EQ(loose->GetTabGroup(), nullptr);
    EXPECT_FALSE(loose->OnChar("\t"));
    delete loose;
}

} // namespace
