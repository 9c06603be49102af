#pragma once
// The main menu screen. For now an empty screen.

#include "game/ui/mywindow.h"
#include "game/ui/windowids.h"

class TMainMenu : public TMyWindow {
public:
    TMainMenu() { m_windowId = WindowId::MainMenu; }
};
