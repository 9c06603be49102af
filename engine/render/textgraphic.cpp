/*
 * Holds a text block's settings and laid-out lines and answers hit and scroll queries on them.
 * Each setter stores its value and reruns the layout only when the value actually changed. The
 * layout, done by TTextLayout over the whole object, fills m_lines and the offsets that GetLinkAt
 * and GetScrollToBottomLine read. Create assigns flags, box, size and colour directly and goes
 * through SetFont and SetText, which trigger the layouts.
 */
#include "textgraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/minivecfont.h"
#include "engine/render/textlayout.h"

namespace KS50 {

namespace {

constexpr char kDefaultFontName[] = "__DEFAULT";
constexpr char kFallbackFont[] = "fonts/default.mvec";
constexpr double kPi = 3.141592653589793;
// Tolerance for treating a rotation as none. For example, 360° gives a sine of about -2.4e-16,
// which snaps to 0 and a cosine of 1.
constexpr float kSnap = 0.0001f;

std::u32string CodePoints(const KString& text) {
    std::u32string chars;
    const int32_t count = text.Length();
    chars.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        chars += static_cast<char32_t>(text.At(i));
    return chars;
}

} // namespace

TTextGraphic::TTextGraphic() : m_markup(std::make_unique<TTextMarkupState>()) {}

TTextGraphic::~TTextGraphic() = default;

std::unique_ptr<TTextGraphic> TTextGraphic::Create(const KString& text, int32_t boxWidth,
                                                   int32_t boxHeight, int32_t flags,
                                                   const KString& fontName, int32_t size,
                                                   const TColor* color) {
    auto graphic = std::make_unique<TTextGraphic>();
    graphic->m_flags = flags;
    graphic->SetFont(fontName);
    graphic->m_boxWidth = boxWidth, graphic->m_boxHeight = boxHeight;
    graphic->m_size = size;
    if (color) graphic->m_color = *color;
    graphic->SetText(text);
    return graphic;
}

bool TTextGraphic::FontHasGlyph(const KString& fontName, uint32_t code, bool allowDefault) {
    const TMiniVecFont* font = TMiniVecFontCache::Get(fontName);
    // A named font that exists and has the glyph answers at once.
    if (font && font->FindGlyph(code) >= 0) return true;
    // A named font that exists but lacks the glyph only falls back when allowed. A font that
    // cannot be found always falls back.
    if (font && !allowDefault) return false;
    const TMiniVecFont* fallback = TMiniVecFontCache::Get(kFallbackFont);
    return fallback && fallback->FindGlyph(code) >= 0;
}

KString TTextGraphic::EscapeText(const KString& text) {
    KString escaped;
    const int32_t count = text.Length();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = text.At(i);
        // For example, "a<b" becomes "a\<b". Backslashes are doubled so they are not read as
        // escapes.
        if (c == '<' || c == '\\') escaped.AppendCodePoint('\\');
        escaped.AppendCodePoint(c);
    }
    return escaped;
}

void TTextGraphic::SetText(const KString& text) {
    if (text == m_text) return;
    m_text = text;
    m_chars = CodePoints(text);
    Layout();
}

void TTextGraphic::SetFont(const KString& fontName) {
    // An empty name maps to the default marker, so empty and "__DEFAULT" count as the same font.
    const KString name = fontName.IsEmpty() ? KString(kDefaultFontName) : fontName;
    if (name == m_fontName) return;
    m_fontName = name;
    Layout();
}

void TTextGraphic::SetRotation(float degrees, int32_t pivotX, int32_t pivotY) {
    float cosine = static_cast<float>(std::cos(degrees * kPi / 180.0));
    float sine = static_cast<float>(std::sin(degrees * kPi / 180.0));
    // The snap makes tiny angles equal to no rotation, so the equality check below skips a
    // needless layout.
    if (std::fabs(cosine - 1.0f) < kSnap && std::fabs(sine) < kSnap) cosine = 1.0f, sine = 0.0f;
    if (cosine == m_cos && sine == m_sin && pivotX == m_pivotX && pivotY == m_pivotY) return;
    m_cos = cosine, m_sin = sine, m_pivotX = pivotX, m_pivotY = pivotY;
    Layout();
}

void TTextGraphic::Layout() {
    TTextLayout(*this).Run();
}

KString TTextGraphic::GetLinkAt(const TVec2& point) const {
    // The starting y includes its fractional part so hit tests match sub-pixel placement.
    float y = static_cast<float>(m_verticalOffset) + m_verticalFraction;
    // A negative first visible line is clamped to 0, and a fractional one is truncated.
    for (size_t i = static_cast<size_t>(std::max(0.0f, m_firstVisibleLine)); i < m_lines.size();
         ++i) {
        const TTextLine& line = *m_lines[i];
        // Each line's band starts one leading above its top, so the gap above a line belongs to
        // it.
        if (y - static_cast<float>(m_leading) <= point.y &&
            point.y < y + static_cast<float>(line.height)) {
            for (const TTextRun& run : line.runs) {
                const float left = static_cast<float>(line.x + run.xStart) + line.xFraction;
                const float right = static_cast<float>(line.x + run.xEnd) + line.xFraction;
                if (left <= point.x && point.x < right) return run.linkId;
            }
        }
        // Advances past this line and the gap below it, whether or not the point was found in it.
        y += static_cast<float>(m_leading + line.height);
    }
    return KString();
}

bool TTextGraphic::UpdateHoverLink(const TVec2* point) {
    const KString hovered = point ? GetLinkAt(*point) : KString();
    // Returns true only on a change; a null point clears the hover.
    if (hovered == m_hoveredLink) return false;
    m_hoveredLink = hovered;
    return true;
}

int32_t TTextGraphic::GetScrollToBottomLine(float scale) const {
    float sum = 0.0f;
    for (int32_t i = GetLineCount() - 1; i >= 0; --i) {
        // Sums scaled heights from the last line upward. For example, with a box of 100 and five
        // lines of 40 each, the sum passes 100 at index 2, so 3 is returned. If all lines fit, 0
        // is returned.
        sum += scale * static_cast<float>(m_lines[i]->height + m_leading);
        if (sum > static_cast<float>(m_boxHeight)) return i + 1;
    }
    return 0;
}

} // namespace KS50
