// Drawing a laid-out text graphic: each run's glyphs go to the software
// rasteriser in two passes, outline then fill, with synthetic bold,
// underline, the text cursor, rotation, scrolling and hovered links.

#include <cmath>

#include "engine/render/minivecfont.h"
#include "engine/render/platformscreen.h"
#include "engine/render/qxminivecdraw.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/textgraphic.h"

namespace KS50 {

namespace {

// Slot 1 fills glyphs and rectangles. Slot 255 holds the outline, or the bold stroke when there is
// no outline; slot 254 holds the bold stroke when an outline already uses 255.
constexpr int32_t kFillSlot = 1, kStrokeSlot = 255, kSecondStrokeSlot = 254;
// The bold stroke radius as a fraction of run size times scale: size 20 at scale 1 gives 0.25.
constexpr float kBoldRadius = 0.0125f;
constexpr char32_t kSoftHyphen = 173;
constexpr int32_t kCursorWidth = 3;                         // quarter pixels
constexpr int32_t kUnderlineTop = 8, kUnderlineBottom = 11; // quarter pixels below the baseline

// A unit square filled in slot 1: rectangles are drawn with it scaled.
constexpr uint8_t kUnitSquare[] = {2, 1,   4, 0, 0, 0, 0,   5, 128, 0, 0, 0, 5, 128,
                                   0, 128, 0, 5, 0, 0, 128, 0, 5,   0, 0, 0, 0, 8};

float RoundHalfAway(float value) {
    return std::round(value);
}

} // namespace

class TTextLineDrawer {
public:
    // The effective scale starts as the draw scale; PlaceOnScreen multiplies it by the screen's
    // viewport scale when the screen reports one.
    TTextLineDrawer(TTextGraphic& graphic, int32_t clipHeight, float scale, float alpha,
                    const TTextureRef& target)
        : m_graphic(graphic), m_clipHeight(clipHeight), m_alpha(alpha), m_scale(scale),
          m_target(target), m_effectiveScale(scale) {}

    void Draw(TVec2 position);

private:
    void PlaceOnScreen(TVec2& position);
    bool LineVisible() const;
    void DrawRun(const TTextRun& run, int32_t pass);
    bool BeginRun(const TTextRun& run);
    TColor RunColor(const TTextRun& run) const;
    void SetStrokes(const TTextRun& run, int32_t pass, float outlineAlpha, float fillAlpha);
    void DrawGlyphs(const TTextRun& run);
    void DrawRectangle(float x, float y, float width, float height);
    void MovePen(float distance);

    TTextGraphic& m_graphic;
    int32_t m_clipHeight;
    float m_alpha;
    float m_scale;
    TTextureRef m_target;
    float m_lineTop = 0.0f;
    bool m_useViewportScale = false;
    float m_viewportScale = 1.0f;
    float m_effectiveScale;
    bool m_italic = false;
    float m_penX = 0.0f, m_penY = 0.0f; // quarter pixels along the baseline
    TVec2 m_position;
    TQxMiniVecDraw* m_drawer = nullptr;
    const TTextLine* m_line = nullptr;
};

void TTextLineDrawer::Draw(TVec2 position) {
    // Screen offsets apply only when there is no target texture.
    if (!m_target) PlaceOnScreen(position);
    m_position = position;
    m_drawer = TQxMiniVecDraw::Instance();
    m_drawer->m_replace = m_graphic.m_blendReplace;
    m_drawer->m_accumulateAlpha = m_graphic.m_blendAccumulate;
    m_drawer->m_cos = m_graphic.m_cos, m_drawer->m_sin = m_graphic.m_sin;
    // The line top is kept unscaled: the vertical offset is divided by the scale because every use
    // multiplies by it again.
    m_lineTop =
        m_graphic.m_verticalFraction + static_cast<float>(m_graphic.m_verticalOffset) / m_scale;
    const float first = std::max(0.0f, m_graphic.m_firstVisibleLine);
    m_position.y -= m_scale * static_cast<float>(m_graphic.m_size) * (first - std::floor(first));
    for (size_t i = static_cast<size_t>(first); i < m_graphic.m_lines.size(); ++i) {
        m_line = m_graphic.m_lines[i].get();
        m_penX = m_penY = 0.0f;
        m_italic = false;
        if (LineVisible())
            for (const TTextRun& run : m_line->runs) {
                // Pen and italic state are restored between the passes so that the fill lands
                // exactly on the outline drawn before it.
                const float penX = m_penX, penY = m_penY;
                const bool italic = m_italic;
                DrawRun(run, 0);
                m_penX = penX, m_penY = penY, m_italic = italic;
                DrawRun(run, 1);
            }
        // Lines that were clipped still advance the top, so the lines after them keep their
        // places.
        m_lineTop += static_cast<float>(m_graphic.m_leading + m_line->height);
    }
    m_drawer->EndDraw();
}

void TTextLineDrawer::PlaceOnScreen(TVec2& position) {
    TRenderer* renderer = TRenderer::Instance();
    TPlatformScreen* screen = TRendererImpl::GetPlatformScreen();
    // The letterbox offset is added only when drawing to the screen; the viewport origin is always
    // added.
    if (screen && renderer->IsDrawingToScreen()) {
        const auto [x, y] = screen->GetLetterboxOffset();
        position.x += static_cast<float>(x), position.y += static_cast<float>(y);
    }
    const TRect viewport = renderer->GetViewport();
    position.x += static_cast<float>(viewport.left), position.y += static_cast<float>(viewport.top);
    if (screen && screen->GetViewportScale(m_viewportScale)) {
        m_useViewportScale = true;
        m_effectiveScale = m_scale * m_viewportScale;
    }
}

bool TTextLineDrawer::LineVisible() const {
    if (m_clipHeight < 0) return true;
    // The point tested lies one base font size below the line top, scaled. With scale 1, size 20
    // and a line top of -10, it is 10, so the line is drawn.
    const float top = m_scale * (m_lineTop + static_cast<float>(m_graphic.m_size));
    return top >= 0.0f && top <= static_cast<float>(m_clipHeight);
}

TColor TTextLineDrawer::RunColor(const TTextRun& run) const {
    // A run without a link never counts as hovered, even when no link is hovered.
    const bool hovered = !run.linkId.IsEmpty() && run.linkId == m_graphic.m_hoveredLink;
    return hovered ? run.linkColor : run.color;
}

void TTextLineDrawer::DrawRun(const TTextRun& run, int32_t pass) {
    // Pass 0 draws only the outline, pass 1 only the fill.
    if (pass == 0 && run.outlineSize == 0.0f) return;
    if (!run.font) return;
    const float fillAlpha = pass == 0 ? 0.0f : m_alpha;
    const float outlineAlpha = pass == 0 ? m_alpha : 0.0f;
    m_drawer->m_italic = run.italic;
    SetStrokes(run, pass, outlineAlpha, fillAlpha);
    if (!BeginRun(run)) return;
    m_drawer->SetColor(kFillSlot, RunColor(run), fillAlpha);
    // Moves the pen the same third of ascent or descent that OpenRun added, so glyphs stay where
    // the layout measured them.
    if (run.italic != m_italic) {
        MovePen(run.scale * m_scale / 3.0f *
                (m_italic ? run.font->GetAscent() : run.font->GetDescent()));
        m_italic = run.italic;
    }
    DrawGlyphs(run);
}

void TTextLineDrawer::SetStrokes(const TTextRun& run, int32_t pass, float outlineAlpha,
                                 float fillAlpha) {
    auto& radius = m_drawer->m_strokeRadius;
    radius = {0.0f, 0.0f};
    // The outline takes the first radius. Bold is then stacked onto it and takes the second radius
    // on its own. For example, outline 2 and bold 0.25 give radii 2.25 and 0.25. In the first pass
    // the bold stroke's alpha is zero, so only the outline shows.
    const float outline = pass == 0 ? run.outlineSize : 0.0f;
    if (outline != 0.0f) {
        radius[0] = outline;
        m_drawer->SetColor(kStrokeSlot, run.outlineColor, outlineAlpha);
    }
    if (run.bold) {
        const float bold = static_cast<float>(run.size) * m_scale * kBoldRadius;
        radius[outline != 0.0f ? 1 : 0] = bold;
        m_drawer->SetColor(outline != 0.0f ? kSecondStrokeSlot : kStrokeSlot, RunColor(run),
                           fillAlpha);
        if (outline != 0.0f) radius[0] += bold;
    }
    if (m_useViewportScale) radius[0] *= m_viewportScale, radius[1] *= m_viewportScale;
}

bool TTextLineDrawer::BeginRun(const TTextRun&) {
    const TTextLine& line = *m_line;
    // The line's fractional offset is scaled, and its whole-pixel offset is added unscaled.
    float x = m_scale * line.xFraction + static_cast<float>(line.x);
    float y = (static_cast<float>(line.baseline) / 4.0f + m_lineTop) * m_scale;
    // With rotation, the run origin turns about the pivot.
    if (m_graphic.m_sin != 0.0f) {
        const float dx = x - static_cast<float>(m_graphic.m_pivotX);
        const float dy = y - static_cast<float>(m_graphic.m_pivotY);
        x = static_cast<float>(m_graphic.m_pivotX) + dx * m_graphic.m_cos - dy * m_graphic.m_sin;
        y = static_cast<float>(m_graphic.m_pivotY) + dx * m_graphic.m_sin + dy * m_graphic.m_cos;
    }
    float originX = m_position.x + x, originY = m_position.y + y;
    // On a scaled screen, the position is scaled and rounded on its own, so that text snaps to
    // whole device pixels.
    if (!m_target && m_useViewportScale) {
        originX = std::round(m_viewportScale * m_position.x) + x * m_viewportScale;
        originY = std::round(m_viewportScale * m_position.y) + y * m_viewportScale;
    }
    // When BeginDraw refuses, the run is skipped.
    return m_drawer->BeginDraw(originX, originY, m_target);
}

void TTextLineDrawer::DrawGlyphs(const TTextRun& run) {
    const std::u32string& chars = m_graphic.m_chars;
    const float scale = run.scale * m_effectiveScale;
    const float tracking =
        run.outlineTracking == 1 ? run.outlineSize * 4.0f * m_effectiveScale : 0.0f;
    const float startX = m_penX, startY = m_penY;
    float advances = 0.0f;
    for (int32_t i = run.first; i <= run.last && i < static_cast<int32_t>(chars.size()); ++i) {
        char32_t c = chars[i];
        // An escaped character is drawn in place of its backslash.
        if (c == '\\' && i + 1 < static_cast<int32_t>(chars.size())) c = chars[++i];
        const int32_t glyph = run.font->FindGlyph(c);
        // A soft hyphen shows only where the line breaks at it.
        if (glyph < 0 || (c == kSoftHyphen && !(m_line->hyphenated && i == run.last))) continue;
        m_drawer->m_xScale = scale;
        m_drawer->m_yScale = run.font->GetHeightFactor(glyph) * scale;
        MovePen(tracking);
        // The pen's x is rounded half away from zero, while its y is truncated toward zero.
        m_drawer->DrawShape(run.font->GetGlyphOutline(glyph), run.font->GetGlyphOutlineSize(glyph),
                            static_cast<int32_t>(RoundHalfAway(m_penX)),
                            static_cast<int32_t>(m_penY));
        MovePen(run.font->GetAdvance(glyph) * scale + tracking);
        // Advances are summed in font units for the underline, so its width leaves out tracking.
        advances += run.font->GetAdvance(glyph);
    }
    // A tab puts the pen at an absolute position along the rotated baseline, so text after it
    // starts at the tab.
    if (run.tab) {
        m_penX = m_graphic.m_cos * static_cast<float>(run.tab);
        m_penY = m_graphic.m_sin * static_cast<float>(run.tab);
    }
    // Strokes are cleared so the cursor and underline draw as plain fills. In the first pass the
    // fill alpha is zero, so they show only in the second.
    m_drawer->m_strokeRadius = {0.0f, 0.0f};
    if (run.cursor) {
        // The cursor reaches from the ascent above the baseline to the descent below it and sits
        // at the pen after the run.
        const float top = std::round(-run.font->GetAscent() * scale);
        DrawRectangle(m_penX, m_penY + top, static_cast<float>(kCursorWidth),
                      std::round(run.font->GetDescent() * scale) - top);
    }
    if (run.underline) {
        // The underline is drawn upright, from the run's start pen, 8 to 11 quarter pixels below
        // the baseline.
        m_drawer->m_italic = false;
        DrawRectangle(startX, startY + kUnderlineTop, scale * advances,
                      static_cast<float>(kUnderlineBottom - kUnderlineTop));
    }
}

// In quarter pixels from the origin; the rasteriser's rotation turns it.
void TTextLineDrawer::DrawRectangle(float x, float y, float width, float height) {
    // A rectangle with no width or height is not drawn. Otherwise the unit square is stretched to
    // the given width and height.
    if (width <= 0.0f || height <= 0.0f) return;
    m_drawer->m_xScale = width, m_drawer->m_yScale = height;
    m_drawer->DrawShape(kUnitSquare, static_cast<int32_t>(sizeof kUnitSquare),
                        static_cast<int32_t>(RoundHalfAway(x)), static_cast<int32_t>(y));
}

void TTextLineDrawer::MovePen(float distance) {
    // Moves along the rotated baseline, so a zero angle moves along x only.
    m_penX += distance * m_graphic.m_cos;
    m_penY += distance * m_graphic.m_sin;
}

void TTextGraphic::Draw(const TVec2& position, int32_t clipHeight, float scale, float alpha,
                        const TTextureRef& target) {
    // A scale of zero still draws, at zero size.
    if (scale < 0.0f) return;
    // Each call uses a fresh drawer, so no pen or scale state carries over between draws.
    TTextLineDrawer(*this, clipHeight, scale, alpha, target).Draw(position);
}

} // namespace KS50
