#pragma once
// The pause dialog. For now a click anywhere answers 0.

#include "game/ui/flywindow.h"
#include "game/ui/windowids.h"

class TPauseWindow : public TFlyWindow {
public:
    explicit TPauseWindow(TFlyWindowListener* listener)
        : TFlyWindow(true, "ui/pause.xml", listener) {
        m_windowId = WindowId::Pause;
    }

    void OnMouseUp(int x, int y, int button) override {
        TFlyWindow::OnMouseUp(x, y, button);
        SetResult(0);
    }
};
