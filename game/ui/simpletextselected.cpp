#include "game/ui/simpletextselected.h"

#include "game/gamefunctions.h"
#include "game/ui/uitextselected.h"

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
    TSimpleTextImage::DrawSelf();
}
