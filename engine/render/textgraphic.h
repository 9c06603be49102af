#pragma once
// A block of marked-up text in a box: the markup (tags in angle brackets,
// backslash escapes) is laid out into lines of runs, each run a piece of text
// in one style, with word wrapping and alignment, and drawn with the vector
// fonts through the software rasteriser. Links can be hovered and hit.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/kstring.h"
#include "engine/base/vector.h"
#include "engine/render/texture.h"

namespace KS50 {

class TMiniVecFont;

struct TTextFontState {
    KString face;
    int32_t size = 0;
    TColor color;
};

// The markup's style while a text is laid out. Pushes beyond the stacks'
// 32 entries are counted but not stored; reads stay inside the stacks.
struct TTextMarkupState {
    static constexpr int32_t kStackSize = 32;

    const TTextFontState& Font() const;
    void PushFont(const TTextFontState& font);
    void PopFont();
    // -1: the text graphic's flags decide.
    int32_t Alignment() const;
    void PushAlignment(int32_t alignment);
    void PopAlignment();

    std::array<TTextFontState, kStackSize> fonts;
    int32_t fontIndex = 0;
    bool bold = false, italic = false, underline = false;
    std::array<int32_t, kStackSize> alignments{-1};
    int32_t alignmentIndex = 0;
    KString linkId;
    TColor linkColor;
    float outlineSize = 0.0f;
    TColor outlineColor;
    int32_t outlineTracking = 0; // 1 wide
};

struct TTextRun {
    TMiniVecFont* font = nullptr;
    float scale = 0.0f; // quarter pixels per font unit
    int32_t size = 0;
    int32_t baseline = 0;            // quarter pixels below the line top
    TMiniVecFont* ownFont = nullptr; // the style's font while this run uses the fallback
    TColor color;
    bool bold = false, italic = false, underline = false, cursor = false;
    int32_t first = 0, last = -2; // character indices; -2 while open
    int32_t xStart = 0, xEnd = 0; // pixels
    KString linkId;
    TColor linkColor;
    float outlineSize = 0.0f;
    TColor outlineColor;
    int32_t outlineTracking = 0;
    int32_t tab = 0; // quarter pixels; 0 for none
    int32_t fontIndex = 0;
};

struct TTextLine {
    int32_t height = 0;
    float outlineExtent = 0.0f;
    int32_t baseline = 0; // quarter pixels from the line top
    int32_t x = 0;
    float xFraction = 0.0f;
    bool hyphenated = false; // ends at a soft hyphen, which then shows
    std::vector<TTextRun> runs;
};

class TTextGraphic {
public:
    // Layout flags.
    static constexpr int32_t kCenter = 1, kRight = 2, kCenterVertically = 4, kBottom = 8,
                             kNoWrap = 16;

    TTextGraphic();
    virtual ~TTextGraphic();

    static std::unique_ptr<TTextGraphic> Create(const KString& text, int32_t boxWidth,
                                                int32_t boxHeight, int32_t flags,
                                                const KString& fontName, int32_t size,
                                                const TColor* color);
    // Whether the named font has the glyph; when it has not and allowDefault
    // is set, whether "fonts/default.mvec" has it.
    static bool FontHasGlyph(const KString& fontName, uint32_t code, bool allowDefault);
    // The text with "\" and "<" escaped, so that markup shows it as it is.
    static KString EscapeText(const KString& text);

    // Each lays the text out again when something changed.
    void SetText(const KString& text);
    void SetFont(const KString& fontName);
    void SetRotation(float degrees, int32_t pivotX, int32_t pivotY);
    void SetLeading(int32_t leading) { m_leading = leading; }
    const KString& GetText() const { return m_text; }
    int32_t GetLineCount() const { return static_cast<int32_t>(m_lines.size()); }
    const TTextLine& GetLine(int32_t index) const { return *m_lines[index]; }
    int32_t GetTotalHeight() const { return m_totalHeight; }

    // Draws between Begin2d and End2d (or into `target`); lines whose top
    // lies outside 0..clipHeight are skipped (negative: none); a negative
    // scale draws nothing.
    virtual void Draw(const TVec2& position, int32_t clipHeight, float scale, float alpha,
                      const TTextureRef& target);
    // The link under a point of the unscaled box; empty for none.
    KString GetLinkAt(const TVec2& point) const;
    // Null: nothing is hovered. True when the hovered link changed.
    bool UpdateHoverLink(const TVec2* point);
    // The first line to show so that the last lines fit the box; 0 when all fit.
    int32_t GetScrollToBottomLine(float scale) const;

    float m_firstVisibleLine = 0.0f;
    bool m_blendReplace = false, m_blendAccumulate = false;

private:
    friend class TTextLayout;
    friend class TTextLineDrawer;

    void Layout();

    KString m_text;
    std::u32string m_chars; // the text as code points, as runs index it
    std::unique_ptr<TTextMarkupState> m_markup;
    int32_t m_verticalOffset = 0;
    int32_t m_totalHeight = 0;
    int32_t m_boxWidth = 0, m_boxHeight = 0;
    float m_cos = 1.0f, m_sin = 0.0f;
    int32_t m_pivotX = 0, m_pivotY = 0;
    int32_t m_leading = 0;
    std::vector<std::shared_ptr<TTextLine>> m_lines;
    KString m_fontName;
    int32_t m_size = 0;
    TColor m_color;
    float m_verticalFraction = 0.0f;
    KString m_hoveredLink;
    int32_t m_flags = 0;
    bool m_unscaledPositions = true;
};

} // namespace KS50
