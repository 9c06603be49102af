#pragma once
// A slider, made by the "Slider" window type. So far a plain window with the
// slider's identity: no rail, thumb or value yet.

#include "engine/script/window.h"

namespace KS50 {

class TSlider : public TWindow {
public:
    // The creator of the "Slider" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TSlider"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TSlider::ClassId || TWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
};

} // namespace KS50
