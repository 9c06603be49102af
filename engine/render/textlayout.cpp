/*
 * Turns the graphic's code points into lines of runs and then sets its total height and vertical
 * offsets. Run resets the markup style to the graphic's font and calls LayOutLine until the text
 * is used up. ScanLine walks the characters: it applies tags, moves between the style's font and
 * the fallback font, measures the pen, and picks a cut when the box is too narrow. A wrapped line
 * is scanned a second time up to its cut, and FinishLine then sets its height, baseline and
 * horizontal alignment. The style lives in the graphic's markup state, so it carries from one line
 * to the next.
 */
#include "textlayout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/render/minivecfont.h"

namespace KS50 {

namespace {

// The font that OpenRun uses for characters the style's font lacks.
constexpr char kFallbackFont[] = "fonts/default.mvec";
constexpr char32_t kSoftHyphen = 173;
constexpr int32_t kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2;

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t Rounded(float value) {
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

// The markup state and the characters are references into the graphic, so the graphic and its
// markup state must outlive this object.
TTextLayout::TTextLayout(TTextGraphic& graphic)
    : m_graphic(graphic), m_state(*graphic.m_markup), m_chars(graphic.m_chars) {}

void TTextLayout::Run() {
    m_graphic.m_lines.clear();
    // The style is reset so that tags left open by the previous layout do not carry into this one;
    // the first font entry takes the graphic's own face, size and colour.
    m_state = TTextMarkupState();
    m_state.fonts[0] = TTextFontState{m_graphic.m_fontName, m_graphic.m_size, m_graphic.m_color};
    m_fallback = TMiniVecFontCache::Get(kFallbackFont);
    int32_t position = 0;
    const int32_t count = static_cast<int32_t>(m_chars.size());
    // Empty text gives no lines and a total height of 0.
    while (position < count) {
        auto line = std::make_shared<TTextLine>();
        position = LayOutLine(position, *line);
        m_graphic.m_lines.push_back(std::move(line));
    }
    AlignVertically();
}

// A line that wraps is scanned again up to its cut, from the style at its
// start, so that what lies past the cut leaves no trace in it.
int32_t TTextLayout::LayOutLine(int32_t start, TTextLine& line) {
    // Alignment tags end the line they sit in, so the alignment is read before the scan and a
    // change applies from the next line on.
    const int32_t alignment = m_state.Alignment();
    // The style at the line's start is copied so that the second scan starts from the same style
    // as the first.
    const TTextMarkupState atStart = m_state;
    Cut cut;
    const int32_t next = ScanLine(start, static_cast<int32_t>(m_chars.size()), line, &cut);
    if (cut.end >= 0) {
        m_state = atStart;
        line = TTextLine();
        // On a soft-hyphen cut, the hyphen is the last character before the cut and is now
        // measured. For example, a hyphen at index 12 gives cut.end 13, and the second scan stops
        // at 13 with index 12 measured.
        m_measuredHyphen = cut.hyphen ? cut.end - 1 : -1;
        // No cut is passed, so this scan never wraps. The start of the next line still comes from
        // the first scan; after a space cut that start is one past the dropped space.
        ScanLine(start, cut.end, line, nullptr);
        line.hyphenated = cut.hyphen;
        m_measuredHyphen = -1;
    }
    // Runs last, because FinishLine reads the pen, padding and first bearing that this scan left
    // behind.
    FinishLine(line, alignment);
    return next;
}

// Answers where the next line starts. With `cut`, wraps and tells where.
int32_t TTextLayout::ScanLine(int32_t start, int32_t limit, TTextLine& line, Cut* cut) {
    // Clears the per-line measuring state; the pending space and soft hyphen are indices, and -1
    // means none.
    m_w = 0.0f, m_overhang = 0.0f, m_firstGlyph = true, m_firstXMin = 0.0f;
    m_previousItalic = false, m_pad = 0, m_space = -1, m_hyphen = -1;
    OpenRun(start, false);
    int32_t i = start;
    while (i < limit) {
        char32_t c = m_chars[i];
        TTextTag tag;
        // The run before the tag is closed even if it is empty. The tag is applied to that closed
        // run, so a cursor or tab belongs to the text before the tag.
        if (c == '<' && ReadTextTag(m_chars, i, tag)) {
            CloseRun(line, i - 1);
            const bool endsLine = ApplyTag(tag, line.runs.back());
            // A tag that ends the line opens no new run; the next line starts just past the tag.
            if (endsLine) return tag.end;
            i = tag.end;
            OpenRun(i, false);
            continue;
        }
        // A backslash escapes the next character, which is measured in its place, so an escaped
        // newline does not break the line.
        const int32_t width = c == '\\' && i + 1 < static_cast<int32_t>(m_chars.size()) ? 2 : 1;
        if (width == 2) c = m_chars[i + 1];
        if (c == '\n' && width == 1) {
            CloseRun(line, i - 1);
            return i + 1;
        }
        // A newer space also drops any pending soft hyphen, so the last break point found wins.
        if (c == ' ') m_space = i, m_hyphen = -1;
        // Read before Measure, because Measure clears the flag after the line's first glyph.
        const bool firstGlyph = m_firstGlyph;
        if (ChooseFont(c, i, line)) Measure(c, i);
        // Only the first scan wraps. A result of -1 means the character stays on the line and
        // scanning goes on.
        if (cut && WrapNeeded()) {
            const int32_t next = WrapAt(i, firstGlyph, *cut);
            if (next >= 0) return next;
        }
        i += width;
    }
    CloseRun(line, i - 1);
    return i;
}

// The box is compared in quarter pixels, with one pixel of margin. For example, a box 100 wide
// allows 400; a pen of 396.6 gives Rounded(400.6) = 401, so the line wraps.
bool TTextLayout::WrapNeeded() const {
    return !(m_graphic.m_flags & TTextGraphic::kNoWrap) &&
           m_graphic.m_boxWidth * 4 < Rounded(m_w + 4.0f);
}

// After a pending soft hyphen, else at the last space (which is dropped),
// else before this character unless it is the line's first; -1: no wrap.
int32_t TTextLayout::WrapAt(int32_t index, bool firstGlyph, Cut& cut) const {
    if (m_hyphen >= 0) {
        cut = Cut{m_hyphen + 1, true};
        return cut.end;
    }
    if (m_space >= 0) {
        cut = Cut{m_space, false};
        return m_space + 1;
    }
    if (firstGlyph) return -1;
    cut = Cut{index, false};
    return index;
}

// Answers true when the tag ends the line.
bool TTextLayout::ApplyTag(const TTextTag& tag, TTextRun& closed) {
    KString value;
    switch (tag.kind) {
    case TTextTagKind::Break:
        // The padding builds up over the line and is added to its height in FinishLine.
        if (GetTagAttribute(tag, "pad", value)) m_pad += value.ToInt();
        return true;
    case TTextTagKind::EndParagraph:
        return true;
    case TTextTagKind::Link:
        m_state.linkId = GetTagAttribute(tag, "id", value) ? value : KString();
        // A link without a colour takes the current font colour.
        m_state.linkColor = GetTagAttribute(tag, "color", value) ? ParseTagColor(value, false)
                                                                 : m_state.Font().color;
        return false;
    case TTextTagKind::EndLink:
        m_state.linkId = KString();
        m_state.linkColor = m_state.Font().color;
        return false;
    case TTextTagKind::Bold:
        m_state.bold = true;
        return false;
    case TTextTagKind::EndBold:
        m_state.bold = false;
        return false;
    case TTextTagKind::Italic:
        m_state.italic = true;
        return false;
    case TTextTagKind::EndItalic:
        m_state.italic = false;
        return false;
    case TTextTagKind::Underline:
        m_state.underline = true;
        return false;
    case TTextTagKind::EndUnderline:
        m_state.underline = false;
        return false;
    case TTextTagKind::Cursor:
        closed.cursor = true;
        return false;
    case TTextTagKind::Center:
        m_state.PushAlignment(kAlignCenter);
        return true;
    case TTextTagKind::Left:
        m_state.PushAlignment(kAlignLeft);
        return true;
    case TTextTagKind::Right:
        m_state.PushAlignment(kAlignRight);
        return true;
    case TTextTagKind::EndCenter:
    // All three closing tags pop the same stack, whatever tag pushed the entry.
    case TTextTagKind::EndLeft:
    case TTextTagKind::EndRight:
        m_state.PopAlignment();
        return true;
    case TTextTagKind::Font:
        ApplyFontTag(tag);
        return false;
    case TTextTagKind::EndFont:
        m_state.PopFont();
        return false;
    case TTextTagKind::Outline:
        ApplyOutlineTag(tag);
        return false;
    case TTextTagKind::EndOutline:
        m_state.outlineSize = 0.0f, m_state.outlineTracking = 0;
        m_state.outlineColor = TColor();
        return false;
    case TTextTagKind::Tab:
        if (GetTagAttribute(tag, "pos", value)) {
            // The position is in pixels and is stored in quarter pixels. The pen jumps straight to
            // it, so it can also move backward.
            closed.tab = value.ToInt() * 4;
            m_w = static_cast<float>(closed.tab);
        }
        return false;
    case TTextTagKind::Unknown:
        return false;
    }
    return false;
}

void TTextLayout::ApplyFontTag(const TTextTag& tag) {
    // Starts from the current font, so attributes the tag does not give are inherited. The closing
    // tag pops back to the earlier font.
    TTextFontState font = m_state.Font();
    KString value;
    if (GetTagAttribute(tag, "size", value)) font.size = value.ToInt();
    if (GetTagAttribute(tag, "color", value)) font.color = ParseTagColor(value, true);
    if (GetTagAttribute(tag, "face", value)) font.face = value;
    m_state.PushFont(font);
}

void TTextLayout::ApplyOutlineTag(const TTextTag& tag) {
    KString value;
    if (GetTagAttribute(tag, "color", value)) m_state.outlineColor = ParseTagColor(value, false);
    // A missing track attribute or "narrow" gives normal tracking, and "wide" gives wide tracking;
    // any other value keeps the tracking already set.
    if (!GetTagAttribute(tag, "track", value))
        m_state.outlineTracking = 0;
    else if (value == "wide")
        m_state.outlineTracking = 1;
    else if (value == "narrow")
        m_state.outlineTracking = 0;
    // A missing size gives 2. The colour stays as before when none is given.
    m_state.outlineSize = GetTagAttribute(tag, "size", value) ? value.ToFloat() : 2.0f;
}

void TTextLayout::OpenRun(int32_t first, bool fallback) {
    const TTextFontState& style = m_state.Font();
    TMiniVecFont* own = TMiniVecFontCache::Get(style.face);
    TTextRun& run = m_run;
    run = TTextRun();
    run.font = fallback ? m_fallback : own;
    // In a fallback run the style's font is kept, so ChooseFont can switch back as soon as that
    // font has a glyph.
    run.ownFont = fallback ? own : nullptr;
    run.size = style.size;
    run.color = style.color;
    if (run.font && run.font->GetAscent() + run.font->GetDescent() > 0.0f) {
        // Scales the font so that ascent plus descent fills 80% of the size, in quarter pixels.
        // For example, size 20 with ascent plus descent of 1000 units gives 0.8 × 80 / 1000 =
        // 0.064. A font that is missing or has no height leaves the scale and baseline at 0.
        run.scale = 0.8f * static_cast<float>(style.size) * 4.0f /
                    (run.font->GetAscent() + run.font->GetDescent());
        run.baseline =
            static_cast<int32_t>((run.font->GetAscent() + run.font->GetMargin(true)) * run.scale);
    }
    run.bold = m_state.bold, run.italic = m_state.italic, run.underline = m_state.underline;
    run.first = first;
    run.xStart = Rounded(m_w) / 4;
    run.linkId = m_state.linkId, run.linkColor = m_state.linkColor;
    run.outlineSize = m_state.outlineSize, run.outlineColor = m_state.outlineColor;
    run.outlineTracking = m_state.outlineTracking;
    run.fontIndex = m_state.fontIndex;
    // Entering italic moves the pen on by a third of the descent, and leaving it by a third of the
    // ascent; the drawer moves its pen by the same amounts.
    if (run.italic != m_previousItalic && run.font)
        m_w += run.scale / 3.0f * (run.italic ? run.font->GetDescent() : run.font->GetAscent());
    m_previousItalic = run.italic;
}

void TTextLayout::CloseRun(TTextLine& line, int32_t last) {
    m_run.last = last;
    m_run.xEnd = Rounded(m_w) / 4;
    // An empty run gets size 0 and baseline 0, so FinishLine's maxima ignore it.
    if (last < m_run.first) m_run.size = 0, m_run.baseline = 0;
    line.runs.push_back(m_run);
}

// Moves between the style's font and the fallback font; false when neither
// has the character, which is then neither measured nor drawn.
bool TTextLayout::ChooseFont(char32_t c, int32_t index, TTextLine& line) {
    if (!m_run.font) {
        // The error is logged once per layout; every character is then skipped.
        if (!m_missingLogged)
            WriteLog(Format("ERROR: FONT missing in text when attempting to render string %s.",
                            m_graphic.m_text));
        m_missingLogged = true;
        return false;
    }
    // Switching fonts closes the current run before the character and opens a new run at it. A run
    // moves to the fallback only when its own font lacks the glyph and the fallback has it.
    if (m_run.ownFont && m_run.ownFont->FindGlyph(c) >= 0) {
        CloseRun(line, index - 1);
        OpenRun(index, false);
    } else if (!m_run.ownFont && m_run.font->FindGlyph(c) < 0 && m_fallback &&
               m_fallback->FindGlyph(c) >= 0) {
        CloseRun(line, index - 1);
        OpenRun(index, true);
    }
    return m_run.font->FindGlyph(c) >= 0;
}

void TTextLayout::Measure(char32_t c, int32_t index) {
    const TMiniVecFont& font = *m_run.font;
    const int32_t glyph = font.FindGlyph(c);
    float advance = font.GetAdvance(glyph);
    // Wide tracking adds the outline size in quarter pixels on each side of the glyph, turned into
    // font units here to match the drawer's pen steps.
    if (m_run.outlineTracking == 1 && m_run.scale > 0.0f)
        advance += 2.0f * m_run.outlineSize * 4.0f / m_run.scale;
    const float xMax = font.GetXMax(glyph);
    // A soft hyphen takes no room until it ends the line. Its would-be width, including the
    // pending overhang, is kept in case a wrap falls there.
    if (c == kSoftHyphen && index != m_measuredHyphen) {
        // Only a soft hyphen that ends the line takes room.
        m_hyphen = index;
        m_hyphenWidth = m_w + m_overhang + std::max(advance, xMax) * m_run.scale;
        return;
    }
    m_w += m_overhang;
    // The first glyph starts one pixel (4 quarter pixels) in, with its left bearing removed.
    if (m_firstGlyph) {
        m_firstXMin = font.GetXMin(glyph) * m_run.scale;
        m_w += 4.0f - m_firstXMin;
        m_firstGlyph = false;
    }
    // A glyph that reaches past its advance moves the pen to its right edge, and the difference is
    // taken back before the next glyph. For example, with advance 500, xMax 550 and scale 0.064,
    // the pen moves 35.2 and the overhang is -3.2. The line's width therefore covers the full
    // extent of its last glyph.
    if (advance < xMax) {
        m_w += xMax * m_run.scale;
        m_overhang = (advance - xMax) * m_run.scale;
    } else {
        m_w += advance * m_run.scale;
        m_overhang = 0.0f;
    }
}

void TTextLayout::FinishLine(TTextLine& line, int32_t alignment) const {
    for (const TTextRun& run : line.runs) {
        line.height = std::max(line.height, run.size);
        line.baseline = std::max(line.baseline, run.baseline);
        if (run.outlineTracking == 1)
            line.outlineExtent = std::max(line.outlineExtent, run.outlineSize);
    }
    // Line height is the largest run size plus the line's padding plus twice the widest
    // wide-tracked outline.
    line.height += m_pad + static_cast<int32_t>(2.0f * line.outlineExtent);
    const int32_t flags = m_graphic.m_flags;
    // With no alignment tag, centring wins over right alignment when both flags are set.
    if (alignment < 0)
        alignment = flags & TTextGraphic::kCenter  ? kAlignCenter
                    : flags & TTextGraphic::kRight ? kAlignRight
                                                   : kAlignLeft;
    const float width = static_cast<float>(Rounded(m_w)) / 4.0f;
    if (alignment == kAlignCenter)
        line.x = m_graphic.m_boxWidth / 2, line.xFraction = -width / 2.0f;
    else if (alignment == kAlignRight)
        line.x = m_graphic.m_boxWidth - 1, line.xFraction = -width;
    // Takes back the first glyph's pixel of lead and its bearing, and adds half a pixel; with a
    // zero bearing this adds 1.5.
    line.xFraction += (4.0f - m_firstXMin) / 4.0f + 0.5f;
}

void TTextLayout::AlignVertically() {
    int32_t total = 0;
    // Leading is left out of the total; the drawer adds it between lines.
    for (const auto& line : m_graphic.m_lines)
        total += line->height;
    m_graphic.m_totalHeight = total;
    const int32_t flags = m_graphic.m_flags;
    m_graphic.m_verticalOffset = 0, m_graphic.m_verticalFraction = 0.0f;
    // Vertical centring wins over bottom alignment. The drawer starts the first line at the
    // fraction plus the offset divided by its scale.
    if (flags & TTextGraphic::kCenterVertically) {
        m_graphic.m_verticalOffset = m_graphic.m_boxHeight / 2;
        m_graphic.m_verticalFraction = -static_cast<float>(total) / 2.0f;
    } else if (flags & TTextGraphic::kBottom) {
        m_graphic.m_verticalOffset = m_graphic.m_boxHeight;
        m_graphic.m_verticalFraction = -static_cast<float>(total);
    }
}

} // namespace KS50
