#pragma once
// The cross-sell window, made by the "XSellWindow" window type. So far a plain
// window: it reads no cross-sell file and fills in nothing.

#include "engine/script/window.h"

namespace KS50 {

class TXSellWindow : public TWindow {
public:
    // The creator of the "XSellWindow" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TXSellWindow"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TXSellWindow::ClassId || TWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
};

} // namespace KS50
