#include "game/ui/logoswindow.h"

#include "engine/app/platform.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mywindowmanager.h"

namespace {
constexpr int kShadowFader = 1;
} // namespace

TLogosWindow::TLogosWindow() {
    m_deleteOnClose = true;
    SetGeometry(0, 0, 1024, 768);
}

// Once: the fader keeps this screen on the stack for a while.
bool TLogosWindow::Update(float dt) {
    const bool closed = TMyWindow::Update(dt);
    if (!m_menuShown) {
        m_menuShown = true;
        TMyWindowManager::Instance()->ShowScreen(new TMainMenu(), true, kShadowFader);
    }
    return closed;
}

bool HasSplashScreens() {
    return KS50::FileExists("branding/splash1.jpg") || KS50::FileExists("branding/splash1.png");
}
