/*
 * Checks TSimpleTextImage and TSimpleTextSelected against a fixed-metric font that records every
 * string it draws, so wrapping, positions and colours can be read back from font.draws. The
 * fixture points the label at that font before each case. Lines turns the recorded draws into one
 * narrow string per drawn line. Wrapping and measuring go through DrawWrapped and MeasureWrapped,
 * and placement in a box goes through SetGeometry, SetAlign and DrawSelf.
 */
#include "game/ui/simpletextimage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/support/termins.h"
#include "game/ui/gamecursors.h"
#include "game/ui/simpletextselected.h"
#include "game/support/widetext.h"
#include "tests/game/ui/fixedfont.h"

using KS50::TColor;
using KS50::TColor32;
using uitest::FixedFont;

namespace {

class SimpleTextImageTest : public testing::Test {
protected:
    // TTermins::Destroy runs both before and after each case so nothing it holds carries over
    // between cases; the label gets the recording font here, before anything is drawn.
    void SetUp() override {
        TTermins::Destroy();
        text.m_font = &font;
    }
    void TearDown() override {
        TTermins::Destroy();
        TGameCursors::FreeInstance();
    }
    // Each recorded draw is one line, so the result lists the lines in drawing order; an empty
    // text gives an empty list.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const FixedFont::Draw& draw : font.draws)
            lines.push_back(ToNarrow(draw.text));
        return lines;
    }

    FixedFont font; // advance 10, ascent 12, padding 2, height 16, line height 20
    TSimpleTextImage text;
};

} // namespace

// Lines break where the next word would pass the width: at 70, "abc def" (70) fits but " ghi" does
// not. A word wider than the box is cut before its first overflowing character: 40 fits in 45, 50
// does not. Each line holds at least one character, even when that character is wider than the
// box.
TEST_F(SimpleTextImageTest, WrapsAtSpacesNewlinesOrInsideLongWords) {
    const struct {
        const char* name;
        std::u16string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", u"abc de", 100, {"abc de"}},
        {"break at the last space", u"abc def ghi", 70, {"abc def", "ghi"}},
        {"several spaces skipped", u"abc def   ghi", 70, {"abc def", "ghi"}},
        {"long word breaks at the overflowing character",
         u"abcdefghij",
         45,
         {"abcd", "efgh", "ij"}},
        {"narrower than a character: one each", u"abc", 5, {"a", "b", "c"}},
        {"newline ends a short line, spaces after it kept", u"ab\n  cd", 100, {"ab", "  cd"}},
        {"two newlines make an empty line", u"ab\n\ncd", 100, {"ab", "", "cd"}},
        {"empty", u"", 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        font.draws.clear();
        // Starting from -1 shows that DrawWrapped writes the widest line's width, including 0 when
        // there are no lines.
        int widest = -1;
        // One line gives 4 + 10 + 20 - 20 = 14, three lines give 54, and empty text gives 4 + 10 -
        // 20 = -6.
        const int height =
            text.DrawWrapped(0, 100, c.width, c.text, TColor32(0xFFFFFFFFu), -1, 2, &widest);
        EXPECT_EQ(Lines(), c.lines);
        const int count = static_cast<int>(c.lines.size());
        // descent + (ascent - padding + count * spacing) - spacing
        EXPECT_EQ(height, 4 + 10 + count * 20 - 20);
        // Each baseline is the top 100 plus ascent less padding (10), then 20 further per line:
        // 110, 130, 150.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(font.draws[i].y, 100 + 10 + 20 * i) << i;
        int expectedWidest = 0;
        for (const std::string& line : c.lines)
            expectedWidest = std::max(expectedWidest, 10 * static_cast<int>(line.size()));
        EXPECT_EQ(widest, expectedWidest);
    }
}

// Empty text still yields descent - spacing + ascent - padding = -6. A third argument of 7
// replaces the 20 between lines: at width 40 "abc def" splits into two lines, giving 4 + 10 + 2 *
// 7 - 7 = 21.
TEST_F(SimpleTextImageTest, MeasuringDrawsNothingAndAnEmptyTextMeasuresItsMetrics) {
    EXPECT_EQ(text.MeasureWrapped(100, u""), 4 - 20 + 12 - 2);
    EXPECT_EQ(text.MeasureWrapped(40, u"abc def", 7), 4 + 10 + 7);
    EXPECT_TRUE(font.draws.empty());
}

// Alignment 0 centres each line on its own width and 1 puts it against the right edge. So "abc"
// (30 wide) starts at 5 + (100 - 30) / 2, "abcdef" (60) at 5 + 20, and the right-aligned "abc" at
// 5 + 70.
TEST_F(SimpleTextImageTest, WrappedLinesAlignInTheBox) {
    text.DrawWrapped(5, 0, 100, u"abc\nabcdef", TColor32(0xFFFFFFFFu), -1, 0);
    text.DrawWrapped(5, 0, 100, u"abc", TColor32(0xFFFFFFFFu), -1, 1);
    ASSERT_EQ(font.draws.size(), 3u);
    EXPECT_EQ(font.draws[0].x, 5 + 35);
    EXPECT_EQ(font.draws[1].x, 5 + 20);
    EXPECT_EQ(font.draws[2].x, 5 + 70);
}

// The start is the box's left 100 plus m_drawOffsetX 7. Centring a 60-wide text in 40 moves it 10
// left and right alignment moves it 20 left, while 2 and -1 both keep the left edge even though
// the text overflows. The baseline is 50 + 3 + (30 + 12) / 2 - 1 = 73 every time.
TEST_F(SimpleTextImageTest, OneLineIsAlignedAndCentredVertically) {
    text.SetGeometry(100, 50, 40, 30);
    text.m_drawOffsetX = 7;
    text.m_drawOffsetY = 3;
    text.SetWideText(u"abcdef"); // 60 wide in a box of 40
    const struct {
        int alignment;
        int x;
    } cases[] = {{0, 107 - 10}, {1, 107 - 20}, {2, 107}, {-1, 107}};
    for (const auto& c : cases) {
        font.draws.clear();
        text.SetAlign(c.alignment);
        text.DrawSelf();
        ASSERT_EQ(font.draws.size(), 1u) << c.alignment;
        EXPECT_EQ(font.draws[0].x, c.x) << c.alignment;
        // baseline: top + (height + ascent) / 2 - 1
        EXPECT_EQ(font.draws[0].y, 53 + 21 - 1) << c.alignment;
    }
}

// With m_wrapped set, DrawSelf wraps "abc def" at the box width 30 and centres the measured height
// 34: top is (100 - 34) / 2 - 1 = 32, so the baselines fall at 42 and 62.
TEST_F(SimpleTextImageTest, AWrappedBlockIsCentredByItsMeasuredHeight) {
    text.SetGeometry(0, 0, 30, 100);
    text.m_wrapped = true;
    text.SetWideText(u"abc def"); // two lines: 4 + 10 + 20 = 34 high
    text.DrawSelf();
    ASSERT_EQ(font.draws.size(), 2u);
    const int top = (100 - 34) / 2 - 1;
    EXPECT_EQ(font.draws[0].y, top + 10);
    EXPECT_EQ(font.draws[1].y, top + 30);
}

TEST_F(SimpleTextImageTest, ColourFollowsTheStateAndAlphaTheAncestors) {
    TSimpleTextImage parent;
    parent.AddChild(&text);
    parent.m_alpha = 0.5f;
    text.m_alpha = 0.5f;
    text.SetWideText(u"a");
    text.m_normalColor = TColor(0.5f, 1.0f, 0.25f, 0.0f);
    text.m_hoverColor = TColor(0.0f, 0.0f, 1.0f, 1.0f);
    text.m_selectedColor = TColor(1.0f, 0.0f, 0.0f, 1.0f);
    text.DrawSelf();
    text.m_hover = true;
    text.DrawSelf();
    text.m_selected = 3;
    text.DrawSelf();
    // text belongs to the fixture and outlives parent, so it is detached before parent goes out of
    // scope.
    parent.RemoveChild(&text);
    ASSERT_EQ(font.draws.size(), 3u);
    EXPECT_EQ(font.draws[0].argb, TColor32(127, 255, 63, 63).argb);
    EXPECT_EQ(font.draws[1].argb, TColor32(0, 0, 255, 63).argb);
    EXPECT_EQ(font.draws[2].argb, TColor32(255, 0, 0, 63).argb);
}

// An unknown font name leaves GetFont null; DrawSelf then draws nothing and MeasureWrapped returns
// 0 rather than a height.
TEST_F(SimpleTextImageTest, AFontMissingFromTheTableDrawsNothing) {
    text.SetWideText(u"abc");
    text.SetFont("no such font");
    EXPECT_EQ(text.GetFont(), nullptr);
    text.DrawSelf();
    EXPECT_EQ(text.MeasureWrapped(100, u"abc"), 0);
    EXPECT_TRUE(font.draws.empty());
}

// A key with no entry reads back as the key itself. SetText maps bytes one to one, so 0xE9 becomes
// U+00E9, and it leaves m_textKey untouched. The label then reports kind 4 and a size of 300 by
// 30.
TEST_F(SimpleTextImageTest, TextComesByKeyOrAsBytes) {
    text.SetTextKey("nosuchkey");
    EXPECT_EQ(text.GetText(), u"nosuchkey");
    text.SetText(KS50::KString("a\xE9"));
    EXPECT_EQ(text.GetText(), u"a\u00E9");
    EXPECT_EQ(text.m_textKey, "nosuchkey");
    text.ClearText();
    EXPECT_EQ(text.GetText(), u"");
    EXPECT_EQ(text.GetKind(), 4);
    EXPECT_EQ(text.GetWidth(), 300);
    EXPECT_EQ(text.GetHeight(), 30);
}

// Entering copies m_enterColor into m_normalColor and leaving copies m_leaveColor; once
// m_lineSelected is set, entering no longer changes it.
TEST_F(SimpleTextImageTest, ASelectableLineSwapsColoursUnlessSelected) {
    TSimpleTextSelected line;
    line.m_enterColor = TColor(1.0f, 0.0f, 0.0f, 1.0f);
    line.m_leaveColor = TColor(0.0f, 1.0f, 0.0f, 1.0f);
    line.OnMouseEnter();
    EXPECT_EQ(line.m_normalColor, line.m_enterColor);
    line.OnMouseLeave();
    EXPECT_EQ(line.m_normalColor, line.m_leaveColor);
    line.m_lineSelected = true;
    line.OnMouseEnter();
    EXPECT_EQ(line.m_normalColor, line.m_leaveColor);
}

// Left and right alignment keep 8 pixels from the side: left starts at 107 + 8 and right at 107 +
// 200 - 20 - 8 = 279. Centring uses the full width, 107 + (200 - 20) / 2. m_drawOffsetX is read
// during drawing but stays 7 afterwards.
TEST_F(SimpleTextImageTest, ASelectableLineKeepsTextAlignedToASideOffItsFrame) {
    TSimpleTextSelected line;
    line.m_font = &font;
    // At y 0, where no frame is drawn.
    line.SetGeometry(100, 0, 200, 30);
    line.m_drawOffsetX = 7;
    line.SetWideText(u"ab"); // 20 wide
    const struct {
        int alignment;
        int x;
    } cases[] = {{TSimpleTextImage::kLeft, 107 + 8},
                 {TSimpleTextImage::kRight, 107 + 200 - 20 - 8},
                 {TSimpleTextImage::kCentred, 107 + 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        font.draws.clear();
        line.SetAlign(c.alignment);
        line.DrawSelf();
        ASSERT_EQ(font.draws.size(), 1u);
        EXPECT_EQ(font.draws[0].x, c.x);
        EXPECT_EQ(line.m_drawOffsetX, 7) << "the frame's offset is left as it was";
    }
}
