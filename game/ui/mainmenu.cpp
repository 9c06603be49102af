#include "game/ui/mainmenu.h"

#include "engine/app/keycodes.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/roomwindow.h"
#include "game/ui/windowids.h"

namespace {
constexpr int kShadowFader = 1;
} // namespace

TMainMenu::TMainMenu() {
    m_windowId = WindowId::MainMenu;
    m_deleteOnClose = true;
    SetGeometry(0, 0, 1024, 768);
}

void TMainMenu::OnMouseUp(int x, int y, int button) {
    TMyWindow::OnMouseUp(x, y, button);
    if (button == TMyWindowManager::kLeftButton) ShowRoom();
}

bool TMainMenu::OnKeyDown(int key) {
    if (key != KS50::TKeyCode::Enter) return TMyWindow::OnKeyDown(key);
    ShowRoom();
    return true;
}

// Once: further clicks while the fader runs would queue more rooms.
void TMainMenu::ShowRoom() {
    if (m_leaving) return;
    m_leaving = true;
    TMyWindowManager::Instance()->ShowScreen(new TRoomWindow(), true, kShadowFader);
}
