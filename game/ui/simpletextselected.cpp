#include "game/ui/simpletextselected.h"

#include "game/gamefunctions.h"
#include "game/ui/uitextselected.h"

namespace {

// Text aligned to a side keeps this far off the frame, one step of the
// screens' 8-pixel grid, as the lines keep off their list's well.
constexpr int kTextInset = 8;

} // namespace

TSimpleTextSelected* TSimpleTextSelected::Create(const TUITextSelected& record,
                                                 TMyWindowContainer* parent) {
    auto* line = new TSimpleTextSelected(parent);
    line->SetupFromImageText(record);
    line->m_enterColor = record.overColor;
    line->m_frameColor = record.backColor;
    line->m_selectedTextColor = record.selectedColor;
    line->m_leaveColor = record.normalColor;
    return line;
}

void TSimpleTextSelected::OnMouseEnter() {
    if (!m_lineSelected) m_normalColor = m_enterColor;
}

void TSimpleTextSelected::OnMouseLeave() {
    if (!m_lineSelected) m_normalColor = m_leaveColor;
}

void TSimpleTextSelected::DrawSelf() {
    if (!m_visible) return;
    if (m_lineSelected) FillRect(DrawX(), DrawY(), m_width, m_height, m_frameColor);
    DrawRectFrame(DrawX(), DrawY(), m_width, m_height, m_frameColor);
    const int frameOffset = m_drawOffsetX;
    m_drawOffsetX += m_alignment == kCentred ? 0 : m_alignment == kRight ? -kTextInset : kTextInset;
    TSimpleTextImage::DrawSelf();
    m_drawOffsetX = frameOffset;
}
