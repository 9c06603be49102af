#pragma once
// The level-complete dialog. For now it keeps the score and its flags, and
// a click answers "next level" (3), or "main menu" (2) when "nextlevel" is
// disabled.

#include <cstdint>

#include "game/ui/flywindow.h"
#include "game/ui/mybutton.h"
#include "game/ui/windowids.h"

class TLevelCompleteWindow : public TFlyWindow {
public:
    static constexpr int32_t kReplay = 1, kMainMenu = 2, kNextLevel = 3;

    TLevelCompleteWindow(int32_t finalScore, TFlyWindowListener* listener)
        : TFlyWindow(true, "ui/levelcomplete.xml", listener), m_score(finalScore) {
        m_windowId = WindowId::LevelComplete;
        if (!FindChild("nextlevel")) {
            auto* next = new TMyButton(this);
            next->m_name = "nextlevel";
            next->SetGeometry(0, 0, 0, 0);
        }
    }

    void OnMouseUp(int x, int y, int button) override {
        TFlyWindow::OnMouseUp(x, y, button);
        const TMyWindow* next = FindChild("nextlevel");
        if (m_state != FlyingOut) SetResult(next && next->m_disabled ? kMainMenu : kNextLevel);
    }

    int32_t m_score;
    bool m_rewardEarned = false;
};
