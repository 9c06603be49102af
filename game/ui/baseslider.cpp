/*
 * Builds a slider from its record and converts between its value and local x positions.
 * ThumbCentre turns the value into an offset along the span between the two margins, and ValueAt
 * does the reverse; drawing, hit tests and mouse handling all go through these two. A press off
 * the thumb jumps the value there without telling the listener. Drags report each change, and the
 * release reports the value again and then the release itself.
 */
#include "game/ui/baseslider.h"

#include <algorithm>

#include "game/ui/basesliderlistener.h"
#include "game/ui/gamecursors.h"
#include "game/ui/uielements.h"

TBaseSlider* TBaseSlider::Create(const TUIBaseSlider& record, TMyWindowContainer* parent) {
    auto* slider = new TBaseSlider(parent);
    slider->m_windowId = record.id;
    slider->m_name = record.name;
    slider->m_value = record.value;
    slider->m_trackYOffset = record.yOffset;
    slider->m_margin = record.xOffset;
    slider->m_thumbYOffset = record.yThumbOffset;
    slider->m_track.Load(record.image);
    slider->m_thumb.Load(record.thumb);
    slider->SetGeometry(record.x, record.y, slider->m_track.GetWidth(),
                        slider->m_track.GetHeight());
    return slider;
}

void TBaseSlider::DrawSelf() {
    if (!m_visible) return;
    const float alpha = DrawAlpha();
    m_track.SetPosition(DrawX(), DrawY() + m_trackYOffset, false);
    m_track.Draw(alpha);
    // The thumb is centred on ThumbCentre past the left margin. With width 200, margin 10 and
    // value 0.5, the centre is 10 + 90 = 100, so a 20-wide thumb starts at 90.
    m_thumb.SetPosition(DrawX() + m_margin + ThumbCentre() - m_thumb.GetWidth() / 2,
                        DrawY() + m_thumbYOffset, false);
    m_thumb.Draw(alpha);
}

void TBaseSlider::OnMouseDown(int x, int, int) {
    if (IsOnThumb(x))
        m_dragging = true;
    else
        SetValue(ValueAt(x));
}

void TBaseSlider::OnMouseDrag(int x, int, int) {
    // The clamp is applied here because ValueAt does not clamp. An unchanged value sends nothing,
    // so the listener hears only real changes.
    const float value = std::clamp(ValueAt(x), 0.0f, 1.0f);
    if (value == m_value) return;
    m_value = value;
    if (m_sliderListener) m_sliderListener->OnSliderChange(m_windowId, m_value);
}

void TBaseSlider::OnMouseUp(int, int, int) {
    m_dragging = false;
    TGameCursors::Instance()->SetDefault();
    if (!m_sliderListener) return;
    m_sliderListener->OnSliderChange(m_windowId, m_value);
    m_sliderListener->OnSliderRelease(m_windowId, m_value);
}

void TBaseSlider::OnMouseMove(int x, int) {
    if (IsOnThumb(x))
        TGameCursors::Instance()->SetCursor("drag");
    else
        TGameCursors::Instance()->SetDefault();
}

void TBaseSlider::OnMouseLeave() {
    // While dragging, the pointer may leave the slider; the cursor is then left as it is until
    // OnMouseUp resets it.
    if (!m_dragging) TGameCursors::Instance()->SetDefault();
}

void TBaseSlider::SetValue(float v) {
    m_value = std::clamp(v, 0.0f, 1.0f);
}

bool TBaseSlider::IsOnThumb(int lx) {
    // This is the same left edge DrawSelf uses, in local coordinates; the right edge is exclusive.
    const int left = m_margin + ThumbCentre() - m_thumb.GetWidth() / 2;
    return left <= lx && lx < left + m_thumb.GetWidth();
}

int TBaseSlider::ThumbCentre() {
    return static_cast<int>(m_value * static_cast<float>(m_width - 2 * m_margin));
}

float TBaseSlider::ValueAt(int lx) {
    const int span = m_width - 2 * m_margin;
    // A span of zero or less keeps the value instead of dividing by it. For example, width 200,
    // margin 10 and x 55 give (55 - 10) / 180 = 0.25.
    if (span <= 0) return m_value;
    return static_cast<float>(lx - m_margin) / static_cast<float>(span);
}
