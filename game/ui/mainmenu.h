#pragma once
// The main menu screen. For now it draws nothing, and a click or Enter goes
// to the room of the current level.

#include "game/ui/mywindow.h"

class TMainMenu : public TMyWindow {
public:
    TMainMenu();

    void OnMouseUp(int x, int y, int button) override;
    bool OnKeyDown(int key) override;

private:
    void ShowRoom();

    bool m_leaving = false;
};
