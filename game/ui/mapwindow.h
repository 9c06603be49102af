#pragma once
// The map screen. For now it acts as the main menu: a click or Enter goes to
// the room of the current level.

#include "game/ui/mainmenu.h"
#include "game/ui/windowids.h"

class TMapWindow : public TMainMenu {
public:
    TMapWindow() { m_windowId = WindowId::Map; }
};
