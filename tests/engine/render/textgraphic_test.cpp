// Text graphics: markup, layout, links and scrolling with the built-in font,
// and drawing into a texture's pixels.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/minivecfont.h"
#include "engine/render/qxminivecdraw.h"
#include "engine/render/textgraphic.h"
#include "tests/engine/render/renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;

// Default text colour passed to every Create; runs without a colour tag compare equal to it.
const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Installs the fixture's own font cache for the test; TearDown destroys the draw singleton and
// clears the cache pointer before the member it points to goes away.
class TextGraphic : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        TMiniVecFontCache::SetInstance(&fonts);
    }
    void TearDown() override {
        TQxMiniVecDraw::Destroy();
        TMiniVecFontCache::SetInstance(nullptr);
        RenderFixture::TearDown();
    }
    // Height is always 200 and the font name empty; only width, flags and size vary.
    static std::unique_ptr<TTextGraphic> Make(const char* text, int32_t width = 400,
                                              int32_t flags = 0, int32_t size = 20) {
        return TTextGraphic::Create(text, width, 200, flags, "", size, &kWhite);
    }
    // Lines as "|" separated runs: "[text]" with the escapes resolved, then
    // "{b i u c link=id}" for what is set.
    static std::string Summary(const TTextGraphic& graphic) {
        // Every line is joined with "|", and each run's characters from first to last inclusive
        // are written out.
        std::string out;
        const std::u32string text = Chars(graphic.GetText());
        for (int32_t l = 0; l < graphic.GetLineCount(); ++l) {
            if (l) out += "|";
            for (const TTextRun& run : graphic.GetLine(l).runs) {
                out += "[";
                for (int32_t i = run.first; i <= run.last; ++i) {
                    // A backslash with a following character writes only that character; a
                    // trailing backslash stays, as in "ab\\".
                    if (text[i] == '\\' && i + 1 < static_cast<int32_t>(text.size())) ++i;
                    // Only the low byte is kept, which is enough for the ASCII text these tests
                    // use.
                    out += static_cast<char>(text[i]);
                }
                out += "]";
                std::string flags;
                if (run.bold) flags += "b";
                if (run.italic) flags += "i";
                if (run.underline) flags += "u";
                if (run.cursor) flags += "c";
                if (!run.linkId.IsEmpty()) flags += std::string("link=") + run.linkId.CStr();
                if (!flags.empty()) out += "{" + flags + "}";
            }
        }
        return out;
    }
    // Copies the text's code points so runs can be indexed by character.
    static std::u32string Chars(const KString& text) {
        std::u32string chars;
        for (int32_t i = 0; i < text.Length(); ++i)
            chars += static_cast<char32_t>(text.At(i));
        return chars;
    }

    TMiniVecFontCache fonts;
};

// Each tag ends the current run, so an opening tag at the start leaves an empty run before it, and
// a closing tag can leave an empty run that still carries the outer style, as "[]{b}" after "</i>"
// shows.
TEST_F(TextGraphic, MarkupCases) {
    struct Case {
        const char* text;
        const char* summary;
    };
    const Case cases[] = {
        {"Hi", "[Hi]"},
        {"a<b>b<i>c</i></b>d", "[a][b]{b}[c]{bi}[]{b}[d]"},
        {"<b>x", "[][x]{b}"},
        {"<zap>x</zap>y", "[][x][y]"},
        {"<blink>x", "[][x]{b}"}, // names match as prefixes
        {"a<br>b", "[a]|[b]"},    // "br" before "b"
        {"a<BR>b", "[a]|[b]"},
        {"a</p>b", "[a]|[b]"},
        {"a\nb", "[a]|[b]"},
        {"<a id='Go Now'>x</a>", "[][x]{link=Go now}[]"}, // a space ends keeping case
        {"<a id=\"K\">x</a>", "[][x]{link=K}[]"},
        {"a\\<b>c", "[a<b>c]"},
        {"a\\\\b", "[a\\b]"},
        {"ab\\", "[ab\\]"},
        {"a<b", "[a<b]"}, // no ">" before the end: no tag
        {"x<cursor>y", "[x]{c}[y]"},
        {"<u>x</u>", "[][x]{u}[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Summary(*Make(c.text)), c.summary);
    }
}

// Runs are [] [x] [] [y] []; eight hex digits give RGBA, so 'FF000080' is alpha 128, while six
// digits with '#' give alpha 255.
TEST_F(TextGraphic, TagsSetSizesColoursAndPadding) {
    auto text = Make("<font size='30' color='FF000080'>x</font><font color='#FF0000'>y</font>");
    const auto& runs = text->GetLine(0).runs;
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].size, 30);
    EXPECT_EQ(runs[1].color, TColor().SetBytes(255, 0, 0, 128));
    EXPECT_EQ(runs[3].color, TColor().SetBytes(255, 0, 0, 255));
    EXPECT_EQ(runs[4].color, kWhite);
    // Line height follows the largest run, 30 here; a br pad of 10 raises a 20 line to 30, and a
    // wide outline adds twice its size 2, giving 24.
    EXPECT_EQ(text->GetLine(0).height, 30);
    EXPECT_EQ(Make("a<br pad='10'>b")->GetLine(0).height, 30);
    EXPECT_EQ(Make("a<br>b")->GetLine(0).height, 20);
    auto outlined = Make("<outline color='0000FF' track='wide'>x</outline>");
    EXPECT_EQ(outlined->GetLine(0).runs[1].outlineSize, 2.0f);
    EXPECT_EQ(outlined->GetLine(0).runs[1].outlineTracking, 1);
    EXPECT_EQ(outlined->GetLine(0).height, 24); // twice the wide outline
}

// 40 pushes of both size and alignment go past the stacks' depth; push i sets size 21 + i, and the
// deepest stored push, i = 30, gives "x" size 51.
TEST_F(TextGraphic, FortyPushesAndPopsStayInsideTheStacks) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "<font size='" + std::to_string(21 + i) + "'><center>";
    text += "x";
    for (int i = 0; i < 40; ++i)
        text += "</font></center>";
    text += "y";
    auto graphic = Make(text.c_str());
    const TTextLine& last = graphic->GetLine(graphic->GetLineCount() - 1);
    // Back at the base entry after as many pops as pushes.
    EXPECT_EQ(last.runs.back().size, 20);
    // The 32nd entry is the deepest stored: "x" has its size.
    bool found = false;
    // Finds the run holding only "x", whatever line the pushed alignments put it on.
    for (int32_t l = 0; l < graphic->GetLineCount(); ++l)
        for (const TTextRun& run : graphic->GetLine(l).runs)
            if (run.last == run.first && Chars(graphic->GetText())[run.first] == 'x') {
                EXPECT_EQ(run.size, 21 + 30);
                found = true;
            }
    EXPECT_TRUE(found);
    // Drawn too: every run reads its own style.
    auto target = testsupport::BlankSurface(64, 64);
    // The conversion count must rise during Draw, which shows the run styles were used for
    // drawing.
    const int64_t before = TQxMiniVecDraw::Instance()->GetConversionCount();
    graphic->Draw(TVec2(0.0f, 0.0f), -1, 1.0f, 1.0f, target);
    EXPECT_GT(TQxMiniVecDraw::Instance()->GetConversionCount(), before);
}

TEST_F(TextGraphic, WrapsAtSpacesAndInsideLongWords) {
    const int32_t wide = 400;
    EXPECT_EQ(Summary(*Make("Hello world", wide)), "[Hello world]");
    // Narrower than both words: broken at the space, which is dropped.
    auto two = Make("Hello world", 75);
    EXPECT_EQ(Summary(*two), "[Hello]|[world]");
    // A word wider than the box breaks before its first character that does not fit.
    auto word = Make("Supercalifragilistic", 60);
    ASSERT_GT(word->GetLineCount(), 2);
    for (int32_t l = 0; l < word->GetLineCount(); ++l)
        EXPECT_LE(word->GetLine(l).runs.back().xEnd, 60) << l;
    // No "||" means the broken word produced no empty line.
    EXPECT_EQ(Summary(*word).find("||"), std::string::npos);
    // A single character wider than the box stays alone on its line.
    EXPECT_EQ(Summary(*Make("WW", 2)), "[W]|[W]");
    // No wrapping: one line however narrow.
    EXPECT_EQ(Make("Hello world again", 10, TTextGraphic::kNoWrap)->GetLineCount(), 1);
}

// A soft hyphen adds no width unless a line ends at it; then the line is marked hyphenated and
// ends with a run whose last character is the hyphen.
TEST_F(TextGraphic, SoftHyphenIsMeasuredOnlyWhereItBreaks) {
    const char32_t shy = 0xAD;
    KString withHyphen = KString("co");
    withHyphen.AppendCodePoint(static_cast<int32_t>(shy));
    withHyphen += KString("op");
    auto plain = Make("coop");
    auto hyphened = TTextGraphic::Create(withHyphen, 400, 200, 0, "", 20, &kWhite);
    EXPECT_EQ(hyphened->GetLineCount(), 1);
    EXPECT_EQ(hyphened->GetLine(0).runs.back().xEnd, plain->GetLine(0).runs.back().xEnd);
    // At a wrap the line ends after the hyphen, which then takes room.
    KString longer = KString("Abcdefgh");
    longer.AppendCodePoint(static_cast<int32_t>(shy));
    longer += KString("ijklmnop");
    auto broken = TTextGraphic::Create(longer, 110, 200, 0, "", 20, &kWhite);
    ASSERT_EQ(broken->GetLineCount(), 2);
    EXPECT_TRUE(broken->GetLine(0).hyphenated);
    const auto& firstRuns = broken->GetLine(0).runs;
    EXPECT_EQ(Chars(broken->GetText())[firstRuns.back().last], shy);
    // With the hyphen shown, the first line is wider than "Abcdefgh" alone.
    EXPECT_GT(firstRuns.back().xEnd, Make("Abcdefgh")->GetLine(0).runs.back().xEnd);
    // Everything after the first "|" is the second line, which holds the rest of the word.
    EXPECT_EQ(Summary(*broken).substr(Summary(*broken).find('|')), "|[ijklmnop]");
}

// Line x is 0 for left, box / 2 = 150 for centre and box - 1 = 299 for right; xFraction holds the
// width-dependent offset, and the left-to-centre offset is half the left-to-right one.
TEST_F(TextGraphic, AlignmentPlacesLinesByTheirWidth) {
    const int32_t box = 300;
    auto left = Make("Centre me", box);
    auto centre = Make("Centre me", box, TTextGraphic::kCenter);
    auto right = Make("Centre me", box, TTextGraphic::kRight);
    const TTextLine& l = left->GetLine(0);
    const TTextLine& c = centre->GetLine(0);
    const TTextLine& r = right->GetLine(0);
    EXPECT_EQ(l.x, 0);
    EXPECT_EQ(c.x, box / 2);
    EXPECT_EQ(r.x, box - 1);
    const float width = l.xFraction - r.xFraction; // W / 4
    EXPECT_NEAR(width, static_cast<float>(l.runs.back().xEnd), 1.0f);
    EXPECT_FLOAT_EQ(l.xFraction - c.xFraction, width / 2.0f);
    // Tags push an alignment for the lines after them.
    auto tagged = Make("a<right>b</right>c", box);
    EXPECT_EQ(tagged->GetLine(1).x, box - 1);
    EXPECT_EQ(tagged->GetLine(2).x, 0);
    // Vertical centring and bottom alignment.
    auto middle =
        TTextGraphic::Create("a<br>b", box, 200, TTextGraphic::kCenterVertically, "", 20, &kWhite);
    // Two 20-pixel lines give a total height of 40 with vertical centring.
    EXPECT_EQ(middle->GetTotalHeight(), 40);
}

// The hit point is 2 pixels into the link run, offset by the line's x and xFraction; x = 1 lies
// over "Go", and y = 50 is below the single 20-pixel line.
TEST_F(TextGraphic, LinksAreHitAndHovered) {
    auto text = Make("Go <a id='next' color='#00FF00'>onward</a> now");
    const TTextLine& line = text->GetLine(0);
    const TTextRun* link = nullptr;
    for (const TTextRun& run : line.runs)
        if (!run.linkId.IsEmpty()) link = &run;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->linkColor, TColor().SetBytes(0, 255, 0, 255));
    const float inside = static_cast<float>(line.x + link->xStart + 2) + line.xFraction;
    const TVec2 over(inside, 5.0f), off(1.0f, 5.0f);
    EXPECT_EQ(text->GetLinkAt(over), KString("next"));
    EXPECT_TRUE(text->GetLinkAt(off).IsEmpty());
    EXPECT_TRUE(text->GetLinkAt(TVec2(inside, 50.0f)).IsEmpty());
    // UpdateHoverLink returns true only when the hovered link changes: entering, repeating
    // (false), leaving, re-entering, and clearing with nullptr.
    EXPECT_TRUE(text->UpdateHoverLink(&over));
    EXPECT_FALSE(text->UpdateHoverLink(&over));
    EXPECT_TRUE(text->UpdateHoverLink(&off));
    EXPECT_TRUE(text->UpdateHoverLink(&over));
    EXPECT_TRUE(text->UpdateHoverLink(nullptr));
}

TEST_F(TextGraphic, ScrollToBottom) {
    std::string ten = "a";
    for (int i = 0; i < 9; ++i)
        ten += "<br>a";
    auto text = TTextGraphic::Create(ten.c_str(), 100, 50, 0, "", 20, &kWhite);
    ASSERT_EQ(text->GetLineCount(), 10);
    EXPECT_EQ(text->GetScrollToBottomLine(1.0f), 8);
    auto short_ = TTextGraphic::Create("a<br>a", 100, 50, 0, "", 20, &kWhite);
    EXPECT_EQ(short_->GetScrollToBottomLine(1.0f), 0);
}

// EscapeText puts a backslash before "<" and before a backslash, so the marked-up result shows the
// raw text unchanged.
TEST_F(TextGraphic, EscapedTextShowsAsItIs) {
    const KString raw("a<b>\\c");
    EXPECT_EQ(TTextGraphic::EscapeText(raw), KString("a\\<b>\\\\c"));
    EXPECT_EQ(Summary(*Make(TTextGraphic::EscapeText(raw).CStr())), "[a<b>\\c]");
}

// Drawn into a texture's pixels: the hovered link takes its colour.
TEST_F(TextGraphic, HoveredLinkDrawsInTheLinkColour) {
    // Size 40 and width 200 give enough link pixels for the counts below.
    auto text = Make("<a id='l' color='#00FF00'>IIII</a>", 200, 0, 40);
    auto target = testsupport::BlankSurface(128, 64);
    auto draw = [&](float scale) {
        // Clearing on every draw makes each count reflect only the latest draw.
        TQxMiniVecDraw::Instance()->m_clearTarget = true;
        text->Draw(TVec2(0.0f, 0.0f), -1, scale, 1.0f, target);
    };
    auto count = [&] {
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        // The pitch is used in pixels, since rows are indexed as y * pitch + x.
        EXPECT_TRUE(target->LockRead(pixels, pitch));
        int green = 0, white = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 128; ++x) {
                const TColor32 p = pixels[y * pitch + x];
                // Strong green with little red counts as the link colour, strong green with strong
                // red as white.
                green += p.GetGreen() > 200 && p.GetRed() < 50;
                white += p.GetGreen() > 200 && p.GetRed() > 200;
            }
        target->Unlock();
        return std::make_pair(green, white);
    };
    draw(1.0f);
    const auto plain = count();
    // Without hover, the link draws in the default white and shows no green.
    EXPECT_EQ(plain.first, 0);
    EXPECT_GT(plain.second, 40);
    const auto& line = text->GetLine(0);
    // Run 1 is the link, because the opening tag leaves an empty run 0; the point lies 2 pixels
    // into it.
    const TVec2 over(static_cast<float>(line.runs[1].xStart + 2) + line.xFraction, 10.0f);
    ASSERT_TRUE(text->UpdateHoverLink(&over));
    draw(1.0f);
    const auto hovered = count();
    EXPECT_EQ(hovered.second, 0);
    EXPECT_GT(hovered.first, 40);
    // A negative scale draws nothing (a draw would clear the target first).
    draw(-1.0f);
    // Equal counts show the negative-scale draw left the previous pixels untouched.
    EXPECT_EQ(count(), hovered);
}

} // namespace
