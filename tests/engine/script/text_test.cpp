// Text windows: their description, label translation, links that press
// buttons, hovering and scrolling.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/textgraphic.h"
#include "engine/script/button.h"
#include "engine/script/text.h"
#include "engine/script/textedit.h"
#include "tests/engine/script/stringrows.h"
#include "tests/engine/script/widgetfixture.h"

using namespace KS50;

namespace {

// A text whose graphic the test can look at.
class OpenText : public TText {
public:
    // A factory in the same shape as TText::ClassId, so Build can make this subclass.
    static TWindow* ClassId() { return new OpenText(); }
    // Passing false leaves kWindowFlag4 unset, as TheWindowScriptKnowsBothTypes checks for TText.
    OpenText() : TText(false) {}
    using TText::GetGraphic;
};

class Text : public WidgetFixture {
protected:
    // The point inside the first run with a link, in the graphic's pixels.
    static TPoint LinkPoint(const TTextGraphic& graphic) {
        for (int32_t l = 0; l < graphic.GetLineCount(); ++l) {
            int32_t top = 0;
            for (int32_t k = 0; k < l; ++k)
                top += graphic.GetLine(k).height;
            const TTextLine& line = graphic.GetLine(l);
            for (const TTextRun& run : line.runs)
                if (!run.linkId.IsEmpty())
                    return {line.x + (run.xStart + run.xEnd) / 2, top + line.height / 2};
        }
        ADD_FAILURE() << "no link in " << graphic.GetText().CStr();
        return {};
    }
    void LoadStrings(const std::string& rows) {
        Write("strings.xml", StringSheet(rows));
        // "::" before the native path names a file outside the asset folders. ASSERT here only
        // returns from this helper, not from the test.
        ASSERT_TRUE(strings.Load(KString("::") + Native("strings.xml")));
    }
};

TEST_F(Text, TheWindowScriptKnowsBothTypes) {
    // Type lookup by name returns the ClassId function itself, which also serves as the type's
    // identity in IsA.
    EXPECT_EQ(script->FindWindowType("Text"), &TText::ClassId);
    EXPECT_EQ(script->FindWindowType("TextEdit"), &TTextEdit::ClassId);
    TWindow* edit = TTextEdit::ClassId();
    EXPECT_TRUE(edit->IsA(&TText::ClassId));
    EXPECT_TRUE(edit->GetFlags() & kWindowTextEntry);
    EXPECT_FALSE(TText(false).GetFlags() & kWindowFlag4);
    EXPECT_TRUE(TText(true).GetFlags() & kWindowFlag4);
    // The edit was made directly and given to no dialog, so the test deletes it.
    delete edit;
}

TEST_F(Text, ASizeZeroWindowLogsAndHasNoText) {
    // A zero width gives one error line quoting the name and label. The window then keeps an empty
    // label, even after SetLabel, and takes no mouse press.
    auto* text = Build<TText>("{ name = 'flat', label = 'Hello', w = 0, h = 20 }");
    EXPECT_EQ(CountInLog("ERROR: Attempting to create text window of size(0,0): named 'flat', "
                         "label 'Hello'"),
              1);
    EXPECT_STREQ(text->GetLabel().CStr(), "");
    text->SetLabel("later");
    EXPECT_STREQ(text->GetLabel().CStr(), "");
    EXPECT_FALSE(text->OnMouseDown({1, 1}));
}

TEST_F(Text, TheFontTableAndItsDefaults) {
    struct Case {
        const char* font;
        float green, blue;
    };
    // The font table is name, size and colour. A colour table with fewer entries keeps the rest
    // from the default opaque green: {1} gives green 1 and blue 0. The nil-name case takes green
    // 0.5 from its own table.
    const Case cases[] = {
        {"", 1.0f, 0.0f}, // opaque green by default
        {"font = { '__DEFAULT', 0, { 0, 0, 1 } },", 0.0f, 1.0f},
        {"font = { '__DEFAULT', 0, { 1 } },", 1.0f, 0.0f}, // unset elements from green
        {"font = { nil, 20, { 1, 0.5, 0, 1 } },", 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        auto* text =
            Build<OpenText>(std::string("{ ") + c.font + " label = 'x', w = 100, h = 40 }");
        ASSERT_NE(text->GetGraphic(), nullptr);
        ASSERT_GT(text->GetGraphic()->GetLineCount(), 0);
        // The first run of the first line holds the single-character label.
        const TTextRun& run = text->GetGraphic()->GetLine(0).runs.front();
        EXPECT_FLOAT_EQ(run.color.g, c.green);
        EXPECT_FLOAT_EQ(run.color.b, c.blue);
    }
}

TEST_F(Text, ASizeOfZeroMeansTwelve) {
    // Size 0 must match an explicit 12, while a text with no font table gets a different size.
    auto* twelve = Build<OpenText>("{ font = { '__DEFAULT', 12 }, label = 'x', w = 100, h = 40 }");
    auto* zero = Build<OpenText>("{ font = { '__DEFAULT', 0 }, label = 'x', w = 100, h = 40 }");
    auto* sixteen = Build<OpenText>("{ label = 'x', w = 100, h = 40 }");
    const auto size = [](OpenText* t) { return t->GetGraphic()->GetLine(0).runs.front().size; };
    EXPECT_EQ(size(zero), size(twelve));
    EXPECT_NE(size(sixteen), size(twelve));
}

TEST_F(Text, LabelsAreTranslatedOnlyWhenAskedAndNotNumbers) {
    LoadStrings(StringRow("word", "translated") + StringRow("3.50", "looked up"));
    struct Case {
        bool translate;
        const char* label;
        const char* shown;
    };
    // With translation on, a known word is looked up, a leading '#' is dropped and the rest shown
    // as is, and numbers are shown unchanged even when a row exists for them. With it off, the
    // label is shown exactly.
    const Case cases[] = {
        {true, "word", "translated"}, {true, "#word", "word"}, {true, "3.50", "3.50"},
        {true, "12", "12"},           {false, "word", "word"}, {false, "#word", "#word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Translation is switched before Build, since the label is set while the window is built.
        manager->SetTranslateLabels(c.translate);
        auto* text = Build<TText>(std::string("{ label = '") + c.label + "', w = 100, h = 40 }");
        EXPECT_STREQ(text->GetLabel().CStr(), c.shown);
    }
}

TEST_F(Text, AClickedLinkPressesTheDialogsButtonOfThatName) {
    auto* button = new TButton();
    button->SetName("ok");
    dialog->AddChild(button, false);
    // Clicking the link whose id is 'ok' must post one kButtonPress named 'ok' to the dialog.
    // Deliver hands posted messages over.
    auto* text = Build<OpenText>("{ label = \"go <a id='ok'>here</a>\", w = 300, h = 60 }");
    const TPoint link = LinkPoint(*text->GetGraphic());
    EXPECT_FALSE(text->OnMouseDown({0, 59})); // below the text: no link
    // A release with no press on the link before it is not taken.
    EXPECT_FALSE(text->OnMouseUp(link));
    EXPECT_TRUE(text->OnMouseDown(link));
    EXPECT_TRUE(text->OnMouseUp(link));
    Deliver();
    ASSERT_EQ(dialog->received.size(), 1u);
    EXPECT_EQ(dialog->received[0], std::make_pair(int32_t{kButtonPress}, std::string("ok")));
}

TEST_F(Text, ReleasingElsewhereOrOnAMissingWindowPressesNothing) {
    auto* plain = new TWindow();
    plain->SetName("plain");
    dialog->AddChild(plain, false);
    struct Case {
        const char* id;
        const char* logged;
    };
    // An id with no window, or naming a window that is not a button, logs one error when clicked
    // and posts nothing.
    const Case cases[] = {
        {"gone", "ERROR: Command window gone not found"},
        {"plain", "ERROR: Command window plain not a derived class of TButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* text = Build<OpenText>(std::string("{ label = \"<a id='") + c.id +
                                     "'>link</a>\", w = 300, h = 60 }");
        const TPoint link = LinkPoint(*text->GetGraphic());
        EXPECT_TRUE(text->OnMouseDown(link));
        // Pressing on the link and releasing off it is taken, but no command runs and nothing is
        // logged.
        EXPECT_TRUE(text->OnMouseUp({299, 59})); // released off the link: nothing
        EXPECT_EQ(CountInLog(c.logged), 0);
        EXPECT_TRUE(text->OnMouseDown(link));
        EXPECT_TRUE(text->OnMouseUp(link));
        EXPECT_EQ(CountInLog(c.logged), 1);
    }
    Deliver();
    EXPECT_TRUE(dialog->received.empty());
}

TEST_F(Text, HoveringALinkTracksTheMouseUntilItLeaves) {
    auto* text = Build<OpenText>("{ label = \"<a id='x'>link</a> and more\", w = 300, h = 60 }");
    const TPoint link = LinkPoint(*text->GetGraphic());
    // The first move onto a link is taken and the dialog tracks the text. A second move over the
    // same link changes nothing and is not taken.
    EXPECT_TRUE(text->OnMouseMove(link));
    EXPECT_TRUE(dialog->IsTracking(text));
    EXPECT_FALSE(text->OnMouseMove(link)); // the same link: nothing changed
    EXPECT_FALSE(dialog->IsTracking(text));
    // Picks a point at the bottom row on the far side of the 300-wide window from the link, so the
    // mouse is off it.
    EXPECT_TRUE(text->OnMouseMove(link.x > 150 ? TPoint{1, 59} : TPoint{299, 59}));
    EXPECT_TRUE(text->OnMouseLeave());
    EXPECT_FALSE(dialog->IsTracking(text));
}

TEST_F(Text, SetLabelReplacesTheMarkup) {
    auto* text = Build<OpenText>("{ label = 'one', w = 100, h = 40 }");
    // GetLabel gives back the raw markup, while the graphic is rebuilt from it with a bold run.
    text->SetLabel("<b>two</b>");
    EXPECT_STREQ(text->GetLabel().CStr(), "<b>two</b>");
    bool bold = false;
    for (const TTextRun& run : text->GetGraphic()->GetLine(0).runs)
        bold = bold || run.bold;
    EXPECT_TRUE(bold);
}

TEST_F(Text, SetScaleScrollsSoThatTheLastLinesShow) {
    // Six lines in a window 40 high cannot all show, so the bottom line reported for a scale of 1
    // is above 0.
    auto* text = Build<OpenText>("{ label = 'a<br>b<br>c<br>d<br>e<br>f', w = 100, h = 40 }");
    TTextGraphic& graphic = *text->GetGraphic();
    const int32_t bottom = graphic.GetScrollToBottomLine(1.0f);
    ASSERT_GT(bottom, 0);
    // A scale of 1 sets the first visible line to the bottom line plus 0.5, and a scale of 0
    // scrolls back to the top.
    text->SetScale(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(graphic.m_firstVisibleLine, static_cast<float>(bottom) + 0.5f);
    text->SetScale(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(graphic.m_firstVisibleLine, 0.0f);
}

} // namespace
