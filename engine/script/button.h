#pragma once
// The engine's button window: a layered window (4 layers) whose press posts
// a button-press message. Only the press itself exists so far: no images,
// states, sounds, toggles or Lua actions.

#include "engine/script/layeredwindow.h"

namespace KS50 {

class TButton : public TLayeredWindow {
public:
    TButton();

    // The creator of the "Button" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TButton"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TButton::ClassId || TLayeredWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    // The press with sound and toggling; answers DoAction's result.
    virtual bool Click();

    // The press itself: posts a button-press message named after the button
    // to its parent; true when the press was handled here, which it never is yet.
    bool DoAction();
};

} // namespace KS50
