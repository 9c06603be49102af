#pragma once
// The in-game menu. For now a click answers 4, which resumes the level.

#include <string>

#include "game/ui/flywindow.h"
#include "game/ui/windowids.h"

class TGameMenuWindow : public TFlyWindow {
public:
    static constexpr int32_t kMainMenu = 3, kResume = 4, kRestart = 5;

    TGameMenuWindow(const std::string& path, TFlyWindowListener* listener)
        : TFlyWindow(true, path, listener) {
        m_windowId = WindowId::GameMenu;
    }

    void OnMouseUp(int x, int y, int button) override {
        TFlyWindow::OnMouseUp(x, y, button);
        if (m_state != FlyingOut) SetResult(kResume);
    }
};
