/*
 * Tests for TMyEditWindow: typing, keys, undo, selection, scrolling, finding a character from x,
 * word selection and caret blinking. FixedFont widths can be set per character. EditLog records
 * Enter, refuses an empty text when asked to and refuses one chosen character. An Input with key 0
 * is fed to OnChar; any other Input goes to OnKeyDown. The fixture field is 300 by 30 with id 5.
 */
#include "game/ui/myeditwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/keycodes.h"
#include "game/ui/gamecursors.h"
#include "game/ui/myeditlistener.h"
#include "game/ui/simpletextimage.h"
#include "game/support/widetext.h"
#include "tests/game/ui/fixedfont.h"

namespace TKeyCode = KS50::TKeyCode;
using uitest::FixedFont;

namespace {

struct Input {
    int key, character;
};

Input Key(int key) {
    return {key, 0};
}
Input Char(char16_t c) {
    return {0, c};
}
// Undo arrives as a character, while Home and End arrive as key downs.
const Input kUndo = {0, 26}, kHome = {36, 0}, kEnd = {35, 0};

std::vector<Input> Typed(const std::u16string& text) {
    std::vector<Input> inputs;
    for (const char16_t c : text)
        inputs.push_back(Char(c));
    return inputs;
}

// a is taken by value, so the left-hand list is left unchanged.
std::vector<Input> operator+(std::vector<Input> a, const std::vector<Input>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct EditLog : TMyEditListener {
    void OnEnter(int id, const std::u16string& text) override {
        entered.push_back(std::to_string(id) + " " + ToNarrow(text));
    }
    // This returns false only for an empty text, and only when refusesEmpty is set.
    bool Validate(int, const std::u16string& text) override {
        return !(refusesEmpty && text.empty());
    }
    // With -1 as the refused character, no typed character is refused.
    bool AcceptChar(int, int character) override { return character != refusedChar; }
    std::vector<std::string> entered;
    bool refusesEmpty = false;
    int refusedChar = -1;
};

class MyEditWindowTest : public testing::Test {
protected:
    void SetUp() override {
        field.GetTextWidget()->m_font = &font;
        field.SetGeometry(0, 0, 300, 30);
        field.m_fieldId = 5;
        field.SetEditListener(&log);
    }
    void TearDown() override { TGameCursors::FreeInstance(); }
    // Each input as the field gets it: a key down or a character.
    void Play(const std::vector<Input>& inputs) {
        for (const Input& input : inputs)
            if (input.key != 0)
                field.OnKeyDown(input.key);
            else
                field.OnChar(input.character);
    }

    FixedFont font; // 10 pixels a character unless told otherwise
    TMyEditWindow field;
    EditLog log;
};

} // namespace

// Each case uses a new field that shares the font and log. An anchor of -1 means nothing is
// selected. By default the field stops at 10 characters. A second undo undoes the first. With a
// maximum width of 35, "Wab" is 40 wide, so the last character goes and leaves "Wa" at 30.
TEST_F(MyEditWindowTest, KeySequences) {
    const struct {
        const char* name;
        std::u16string start; // set (and so selected) first when not empty
        std::vector<Input> inputs;
        std::u16string text;
        int cursor, anchor;
        bool refusesEmpty = false;
        int maxWidth = -1;
    } cases[] = {
        {"an eleventh character is cut", u"", Typed(u"abcdefghijk"), u"abcdefghij", 10, -1},
        {"a character of width 0 is ignored and keeps the selection", u"abc", Typed(u"~"), u"abc",
         3, 0},
        {"Backspace at 0", u"", Typed(u"ab") + std::vector<Input>{kHome, Key(TKeyCode::Backspace)},
         u"ab", 0, -1},
        {"Backspace at 0 is an undo step of its own", u"",
         Typed(u"ab") + std::vector<Input>{kHome, Key(TKeyCode::Backspace), kUndo}, u"ab", 0, -1},
        {"three characters then Ctrl+Z", u"", Typed(u"abc") + std::vector<Input>{kUndo}, u"", 0,
         -1},
        {"three characters then Ctrl+Z twice", u"",
         Typed(u"abc") + std::vector<Input>{kUndo, kUndo}, u"abc", 3, -1},
        {"a run of Backspaces is one step",
         u"abcd",
         {kEnd, Key(TKeyCode::Backspace), Key(TKeyCode::Backspace), kUndo},
         u"abcd",
         4,
         -1},
        {"a run of Deletes is one step", u"",
         Typed(u"abcd") + std::vector<Input>{kHome, Key(TKeyCode::Delete), Key(TKeyCode::Delete)},
         u"cd", 0, -1},
        {"undoing the Deletes", u"",
         Typed(u"abcd") +
             std::vector<Input>{kHome, Key(TKeyCode::Delete), Key(TKeyCode::Delete), kUndo},
         u"abcd", 0, -1},
        {"SetText then a character replaces all", u"hello", Typed(u"x"), u"x", 1, -1},
        {"Backspace deletes the selection", u"hello", {Key(TKeyCode::Backspace)}, u"", 0, -1},
        {"Left ends a selection at its start", u"abc", {Key(TKeyCode::Left)}, u"abc", 0, -1},
        {"Right ends a selection at its end", u"abc", {Key(TKeyCode::Right)}, u"abc", 3, -1},
        {"Left past the start stays at 0", u"",
         Typed(u"a") + std::vector<Input>{Key(TKeyCode::Left), Key(TKeyCode::Left)}, u"a", 0, -1},
        {"Home and End", u"",
         Typed(u"abc") + std::vector<Input>{kHome, Char(u'x'), kEnd, Char(u'y')}, u"xabcy", 5, -1},
        {"Validate refusing empty texts", u"",
         Typed(u"a") + std::vector<Input>{Key(TKeyCode::Backspace)}, u"a", 1, -1, true},
        {"max width removes the last characters", u"",
         Typed(u"ab") + std::vector<Input>{kHome, Char(u'W')}, u"Wa", 1, -1, false, 35},
        {"a refused character", u"", Typed(u"a!b"), u"ab", 2, -1},
    };
    // The widths are set once for all cases: '~' is 0 wide, so it is dropped, and 'W' is 20 wide,
    // so the width limit is reached.
    font.widths[u'~'] = 0;
    font.widths[u'W'] = 20;
    log.refusedChar = '!';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMyEditWindow edit;
        edit.GetTextWidget()->m_font = &font;
        edit.SetEditListener(&log);
        log.refusesEmpty = c.refusesEmpty;
        edit.m_maxWidth = c.maxWidth;
        // SetText with true selects the text, so a typed character replaces it, and Left or Right
        // collapse the selection to one end.
        if (!c.start.empty()) edit.SetText(c.start, true);
        for (const Input& input : c.inputs)
            if (input.key != 0)
                edit.OnKeyDown(input.key);
            else
                edit.OnChar(input.character);
        EXPECT_EQ(ToNarrow(edit.GetText()), ToNarrow(c.text));
        EXPECT_EQ(edit.m_cursor, c.cursor);
        EXPECT_EQ(edit.m_anchor, c.anchor);
    }
}

TEST_F(MyEditWindowTest, EnterIsToldWithTheText) {
    Play(Typed(u"ok") + std::vector<Input>{Key(TKeyCode::Enter)});
    EXPECT_EQ(log.entered, std::vector<std::string>{"5 ok"});
    EXPECT_EQ(field.GetText(), u"ok");
}

// 58 wide shows 50 pixels, 8 fewer than the width, and a maxLength of -1 lifts the 10-character
// limit. In a narrow field, ScrollToCursor returns width - 8: for 5 pixels that is -3 and the
// scroll stays 0, and for 12 pixels it is 4 and the scroll becomes 2.
TEST_F(MyEditWindowTest, ScrollingFollowsTheCursorAndEndsInANarrowField) {
    field.SetGeometry(0, 0, 58, 30); // 50 pixels visible
    field.m_maxLength = -1;
    Play(Typed(u"abcdefgh"));
    EXPECT_EQ(field.m_scroll, 4) << "typing scrolls one character at a time";
    Play({kHome});
    EXPECT_EQ(field.m_scroll, 0);
    for (const int width : {5, 12}) {
        SCOPED_TRACE(width);
        TMyEditWindow narrow;
        narrow.GetTextWidget()->m_font = &font;
        narrow.SetGeometry(0, 0, width, 30);
        for (const char16_t c : std::u16string(u"abc"))
            narrow.OnChar(c);
        EXPECT_EQ(narrow.GetText(), u"abc");
        EXPECT_EQ(narrow.ScrollToCursor(true), width - 8);
        EXPECT_EQ(narrow.m_scroll, width == 5 ? 0 : 2);
    }
}

// With 10-pixel characters, x below 10 gives 0, x from 10 to 19 gives 1, and x past the end clamps
// to the length, 4. After scrolling by 2, x 10 gives 3.
TEST_F(MyEditWindowTest, CharIndexAtCountsMidpointsFromTheScroll) {
    field.SetText(u"abcd", true);
    const int cases[][2] = {{-5, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {1000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(field.CharIndexAt(c[0], 0), c[1]) << c[0];
    field.m_scroll = 2;
    EXPECT_EQ(field.CharIndexAt(5, 0), 0) << "left of the first visible midpoint, even scrolled";
    EXPECT_EQ(field.CharIndexAt(10, 0), 3);
}

// A press at x 10 puts the cursor at 1. Dragging to 30 selects from 1 to 3, so typing "x" replaces
// "bc".
TEST_F(MyEditWindowTest, DraggingSelectsAndTypingReplacesTheSelection) {
    field.SetText(u"abcd", true);
    field.OnMouseDown(10, 5, 1);
    EXPECT_EQ(field.m_cursor, 1);
    EXPECT_EQ(field.m_anchor, -1);
    field.OnMouseDrag(30, 5, 1);
    field.OnMouseUp(30, 5, 1);
    EXPECT_EQ(field.m_anchor, 1);
    EXPECT_EQ(field.m_cursor, 3);
    Play(Typed(u"x"));
    EXPECT_EQ(field.GetText(), u"axd");
    field.OnMouseDown(0, 5, 1);
    field.OnMouseUp(0, 5, 1);
    EXPECT_EQ(field.m_anchor, -1) << "a click selects nothing";
}

// From cursor 4, the word "cd_e" spans 3 to 7, and the cursor ends at 8, past the space that
// follows. Letters, digits, '_' and the range U+0410 to U+044F count as word characters, while
// U+0409, U+0450 and U+00E9 do not.
TEST_F(MyEditWindowTest, SelectWordAndWordCharacters) {
    field.SetText(u"ab cd_e f", true);
    field.m_anchor = -1;
    field.m_cursor = 4;
    field.SelectWord();
    EXPECT_EQ(field.m_anchor, 3);
    EXPECT_EQ(field.m_cursor, 8) << "the word, then one more";
    const struct {
        char16_t c;
        bool word;
    } cases[] = {{u'A', true},       {u'z', true},       {u'0', true},      {u'_', true},
                 {u'\u0410', true},  {u'\u044F', true},  {u' ', false},     {u'-', false},
                 {u'\u0409', false}, {u'\u0450', false}, {u'\u00E9', false}};
    for (const auto& c : cases)
        EXPECT_EQ(field.IsWordChar(c.c), c.word) << static_cast<int>(c.c);
}

// The caret is still shown at 0.5 seconds, hidden at 1.0 and shown again at 2.0. Typing resets the
// blink time to 0 and shows the caret.
TEST_F(MyEditWindowTest, TheCaretBlinksEverySecondAndShowsWhenItMoves) {
    field.Update(0.5f);
    EXPECT_TRUE(field.m_caretVisible);
    field.Update(0.5f);
    EXPECT_FALSE(field.m_caretVisible);
    field.Update(1.0f);
    EXPECT_TRUE(field.m_caretVisible);
    field.Update(1.0f);
    Play(Typed(u"a"));
    EXPECT_TRUE(field.m_caretVisible);
    EXPECT_EQ(field.m_blinkTime, 0.0f);
}
