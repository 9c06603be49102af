/*
 * Draws a progress bar from one picture cut into a left cap, a middle and a right cap. The
 * middle's drawn width is the value's share of the full middle width, and the right cap is drawn
 * right after it, so the bar's total drawn width grows with the fill.
 */
#include "game/ui/progressbar.h"

#include <algorithm>
#include <cmath>

namespace {

// The filled width as an int; a zero maximum (NaN or infinity) would make
// the conversion undefined, so such a fill is 0 or held to a large width.
int FilledWidth(float value, float maximum, int middleWidth) {
    const float fill = value / maximum * static_cast<float>(middleWidth);
    if (std::isnan(fill)) return 0;
    constexpr float kLimit = 1.0e9f;
    return static_cast<int>(std::clamp(fill, -kLimit, kLimit));
}

int TextureWidth(const StaticImage& image) {
    return image.GetTexture() ? image.GetTexture()->GetWidth() : 0;
}

int TextureHeight(const StaticImage& image) {
    return image.GetTexture() ? image.GetTexture()->GetHeight() : 0;
}

} // namespace

void TProgressBar::DrawSelf() {
    if (!m_visible) return;
    const int x = DrawX(), y = DrawY();
    m_frame.SetPosition(x + m_frameOffsetX, y + m_frameOffsetY, false);
    m_frame.Draw(1.0f);
    DrawPart(m_leftCap, x, y, m_leftCap.width);
    const int filled = FilledWidth(m_value, m_maximum, m_middle.width);
    // With a value of 0.5, a maximum of 1 and a 160-pixel middle, 80 pixels of the middle are
    // drawn; a fill of zero or less draws no middle.
    if (filled > 0) DrawPart(m_middle, x + m_leftCap.width, y, filled);
    DrawPart(m_rightCap, x + m_leftCap.width + filled, y, m_rightCap.width);
}

void TProgressBar::Setup(int middleWidth, int frameOffsetX, int frameOffsetY) {
    const int w = TextureWidth(m_bar), h = TextureHeight(m_bar);
    // A 200-pixel picture with a 160-pixel middle gives caps of (200 - 160) / 2 = 20, with the
    // right cap cut from x 180; an odd remainder loses a pixel.
    const int cap = (w - middleWidth) / 2;
    m_leftCap = {0, 0, cap, h};
    m_middle = {cap, 0, middleWidth, h};
    m_rightCap = {middleWidth + cap, 0, cap, h};
    m_frameOffsetX = frameOffsetX;
    m_frameOffsetY = frameOffsetY;
}

void TProgressBar::DrawPart(const Part& part, int x, int y, int width) {
    m_bar.SetPosition(x, y, false);
    m_bar.SetSourceRectXYWH(part.x, part.y, width, part.height);
    m_bar.Draw(1.0f);
}
