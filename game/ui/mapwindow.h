#pragma once
// Stand-in for the map screen until it lands: a click or Enter goes to the
// room of the current level.

#include "engine/app/keycodes.h"
#include "game/ui/mywindow.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/roomwindow.h"
#include "game/ui/windowids.h"

class TMapWindow : public TMyWindow {
public:
    TMapWindow() {
        m_windowId = WindowId::Map;
        m_deleteOnClose = true;
        SetGeometry(0, 0, 1024, 768);
    }

    void OnMouseUp(int x, int y, int button) override {
        TMyWindow::OnMouseUp(x, y, button);
        if (button == TMyWindowManager::kLeftButton) ShowRoom();
    }
    bool OnKeyDown(int key) override {
        if (key != KS50::TKeyCode::Enter) return TMyWindow::OnKeyDown(key);
        ShowRoom();
        return true;
    }

private:
    // Once: further clicks while the fader runs would queue more rooms.
    void ShowRoom() {
        if (m_leaving) return;
        m_leaving = true;
        TMyWindowManager::Instance()->ShowScreen(new TRoomWindow(), true, 1);
    }

    bool m_leaving = false;
};
