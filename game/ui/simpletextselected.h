#pragma once
// A selectable line of a list: it takes its enter and leave colours while the
// mouse comes and goes, and draws a frame round itself, filled while selected,
// with text aligned to a side kept off the frame.

#include "engine/base/color.h"
#include "game/ui/simpletextimage.h"

class TUITextSelected;

class TSimpleTextSelected : public TSimpleTextImage {
public:
    explicit TSimpleTextSelected(TMyWindowContainer* parent = nullptr) : TSimpleTextImage(parent) {}
    static TSimpleTextSelected* Create(const TUITextSelected& record, TMyWindowContainer* parent);

    // Neither plays sounds nor calls a listener.
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void DrawSelf() override;

    KS50::TColor m_enterColor, m_frameColor, m_selectedTextColor, m_leaveColor;
    bool m_lineSelected = false;
};
