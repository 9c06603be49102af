#pragma once
// The splash logos screen. For now it steps aside for the main menu on its
// first update.

#include "game/ui/mywindow.h"

class TLogosWindow : public TMyWindow {
public:
    TLogosWindow();

    bool Update(float dt) override;

private:
    bool m_menuShown = false;
};

// Whether "branding/splash1.jpg" or "branding/splash1.png" exists.
bool HasSplashScreens();
