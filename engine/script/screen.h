#pragma once
// The root of the engine window tree: an opaque dialog named "_screen_" that
// fills the viewport with its background colour.

#include "engine/base/color.h"
#include "engine/script/modalwindow.h"

namespace KS50 {

class TScreen : public TModalWindow {
public:
    TScreen();

    // The platform makes the screen; its identity makes nothing.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TScreen"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TScreen::ClassId || TModalWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    ~TScreen() override = default;
    // Fills the renderer's current viewport, top dialog or not.
    void Draw() override;

    TColor GetBackgroundColor() const { return m_background; }

private:
    TColor m_background{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace KS50
