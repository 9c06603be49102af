/*
 * Draws a string in one of the game's fonts, either as one line aligned in the widget's width or
 * as a block wrapped into lines. The setup methods fill the fields from a text record and fetch
 * the text from the terms table by its key. SetText and SetWideText replace the text but keep the
 * key, so a later ReloadText brings the key's text back. DrawSelf picks the state colour, centres
 * the line or block vertically and passes it to DrawLine or DrawWrapped. DrawWrapped and
 * MeasureWrapped share LayOut, which breaks lines the same way in both cases and draws only when
 * it is given a colour.
 */
#include "game/ui/simpletextimage.h"

#include <algorithm>

#include "game/presentation/fonttable.h"
#include "game/presentation/imagefont.h"
#include "game/support/termins.h"
#include "game/ui/gamecursors.h"
#include "game/ui/uielements.h"
#include "game/support/widetext.h"

using KS50::TColor;
using KS50::TColor32;

namespace {

constexpr char16_t kSpace = u' ', kNewline = u'\n';

// Where a line of width w starts in a box of the width.
int AlignOffset(int boxWidth, int w, int alignment) {
    // Integer halving: a 100-pixel line in a 300-pixel box starts at 100, and a line wider than
    // the box gets a negative offset and starts left of it.
    if (alignment == TSimpleTextImage::kCentred) return (boxWidth - w) / 2;
    if (alignment == TSimpleTextImage::kRight) return boxWidth - w;
    return 0;
}

} // namespace

void DrawFontText(TMyFont* font, int x, int y, const std::u16string& text, const TColor32& colour) {
    // The image font draws through its own operation; the interface's draws nothing.
    if (auto* image = dynamic_cast<ImageFont*>(font))
        image->DrawText(x, y, text, &colour, nullptr);
    else
        font->DrawString(x, y, text, &colour, nullptr);
}

TSimpleTextImage::TSimpleTextImage(TMyWindowContainer* parent) : TMyWindow(parent) {
    m_width = 300;
    m_height = 30;
}

TSimpleTextImage* TSimpleTextImage::Create(const TUIImageText& record, TMyWindowContainer* parent) {
    auto* widget = new TSimpleTextImage(parent);
    widget->SetupFromImageText(record);
    return widget;
}

// The fields common to all text records come first, then the ones only image-text records carry.
void TSimpleTextImage::SetupFromImageText(const TUIImageText& record) {
    SetupFromText(record);
    m_hoverColor = record.overColor;
    m_selectedColor = record.selectedColor;
    m_wrapped = record.wrapped;
}

void TSimpleTextImage::SetupFromText(const TUIText& record) {
    SetGeometry(record.x, record.y, record.width, record.height);
    SetFont(record.font);
    m_alignment = record.flags;
    m_normalColor = record.color;
    SetTextKey(record.text);
    m_windowId = record.id;
    m_name = record.name;
    m_handCursor = record.handCursor;
}

void TSimpleTextImage::DrawSelf() {
    if (!m_font || !m_visible) return;
    // For a single line, y is the baseline, so halving height plus ascent centres the glyphs: with
    // height 30 and ascent 12 the baseline lands 20 down, leaving 8 above the caps. For a wrapped
    // block, halving the free height centres the measured block.
    const int b =
        m_wrapped ? m_height - MeasureWrapped(m_width, m_text) : m_height + m_font->GetAscent();
    const int top = DrawY() + b / 2 - 1;
    const TColor c = StateColor();
    // The colour's own alpha is ignored: alpha comes from DrawAlpha, and all four channels are
    // scaled from 0..1 to 0..255.
    const TColor32 colour(static_cast<int32_t>(c.r * 255.0f), static_cast<int32_t>(c.g * 255.0f),
                          static_cast<int32_t>(c.b * 255.0f),
                          static_cast<int32_t>(DrawAlpha() * 255.0f));
    if (m_wrapped)
        DrawWrapped(DrawX(), top, m_width, m_text, colour, m_font->GetLineHeight(), m_alignment);
    else
        DrawLine(DrawX(), top, m_width, m_text, colour, m_alignment);
}

void TSimpleTextImage::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    // The cursor changes only under the hand flag, and OnMouseLeave restores the default under the
    // same flag.
    if (m_handCursor) TGameCursors::Instance()->SetCursor("handspot");
}

void TSimpleTextImage::OnMouseLeave() {
    if (m_handCursor) TGameCursors::Instance()->SetDefault();
    TMyWindow::OnMouseLeave();
}

void TSimpleTextImage::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
}

void TSimpleTextImage::ReloadText() {
    m_text = TTermins::Instance()->GetWide(m_textKey);
}

void TSimpleTextImage::SetFont(const std::string& name) {
    m_font = TFontTable::Instance()->GetFont(name);
}

void TSimpleTextImage::SetTextKey(const std::string& key) {
    m_textKey = key;
    ReloadText();
}

void TSimpleTextImage::SetText(const KS50::KString& text) {
    m_text = ToWide(std::string(text.CStr(), static_cast<size_t>(text.ByteLength())));
}

int TSimpleTextImage::DrawWrapped(int x, int y, int width, const std::u16string& text,
                                  const TColor32& colour, int spacing, int alignment,
                                  int* maxWidth) {
    return LayOut(x, y, width, text, &colour, spacing, alignment, maxWidth);
}

int TSimpleTextImage::MeasureWrapped(int width, const std::u16string& text, int spacing,
                                     int* maxWidth) {
    return LayOut(0, 0, width, text, nullptr, spacing, kLeft, maxWidth);
}

int TSimpleTextImage::DrawLine(int x, int y, int boxWidth, const std::u16string& line,
                               const TColor32& colour, int alignment) {
    const int w = m_font->GetTextWidth(line);
    DrawFontText(m_font, x + AlignOffset(boxWidth, w, alignment), y, line, colour);
    return w;
}

// A null colour only measures.
int TSimpleTextImage::LayOut(int x, int y, int width, const std::u16string& text,
                             const TColor32* colour, int spacing, int alignment, int* maxWidth) {
    if (!m_font) return 0;
    if (spacing == -1) spacing = m_font->GetLineHeight();
    // The first baseline sits this far below y.
    int pen = m_font->GetAscent() - m_font->GetAscentPadding();
    int widest = 0;
    const auto emit = [&](size_t start, size_t end) {
        const std::u16string line = text.substr(start, end - start);
        const int w = colour ? DrawLine(x, y + pen, width, line, *colour, alignment)
                             : m_font->GetTextWidth(line);
        widest = std::max(widest, w);
        pen += spacing;
    };
    const size_t length = text.size();
    size_t lineStart = 0, i = 0;
    // Signed, so that -1 can mean that no space or newline has been seen on this line.
    ptrdiff_t lastBreak = -1;
    // Kept in 64 bits so that width + 1 cannot overflow when width is the largest int.
    int64_t lineWidth = 0; // a newline pushes it past the width
    // Reset to 0 at each line start, so a line's first character is measured without a pair
    // partner.
    char16_t previous = 0;
    while (i < length) {
        const char16_t c = text[i];
        if (c == kSpace) lastBreak = static_cast<ptrdiff_t>(i);
        if (c == kNewline) {
            lastBreak = static_cast<ptrdiff_t>(i);
            lineWidth = static_cast<int64_t>(width) + 1;
        }
        lineWidth += m_font->GetCharPairWidth(c, previous);
        previous = c;
        if (lineWidth <= width) {
            ++i;
            continue;
        }
        // With width 50 and 10-pixel characters, "ab cdef" overflows at e (60). The last break is
        // the space at 2, so "ab" is emitted and scanning rewinds to c. "cdef" then fits and is
        // emitted after the loop.
        size_t end = 0, next = 0;
        if (lastBreak >= 0) {
            end = static_cast<size_t>(lastBreak);
            next = end + 1;
            // Spaces after a space break are dropped from the start of the next line; spaces after
            // a newline are kept.
            if (text[end] != kNewline)
                while (next < length && text[next] == kSpace)
                    ++next;
        } else {
            // The overflowing character starts the next line; a line keeps at least one.
            end = next = std::max(i, lineStart + 1);
        }
        emit(lineStart, end);
        lineWidth = 0;
        previous = 0;
        lastBreak = -1;
        lineStart = i = next;
    }
    // A text that ends in a newline leaves lineStart at the length, so no empty last line is
    // added.
    if (lineStart < length) emit(lineStart, length);
    if (maxWidth) *maxWidth = widest;
    // pen has moved one spacing per line, so pen minus spacing is the last baseline, and adding
    // the descent gives the block height. With ascent 12, padding 2, descent 4, spacing 16 and two
    // lines: 4 + (10 + 32) - 16 = 30.
    return m_font->GetDescent() + pen - spacing;
}

TColor TSimpleTextImage::StateColor() const {
    // Selection wins over hover.
    if (m_selected != 0) return m_selectedColor;
    return m_hover ? m_hoverColor : m_normalColor;
}
