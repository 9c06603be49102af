#pragma once
// Stand-in for the game's window manager until the screens land: a screen
// stack and a dialog list that own their windows; screens swap at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/mywindow.h"

class TMyWindowManager {
public:
    // Created on first use.
    static TMyWindowManager* Instance();
    // Deletes the manager with every window it holds.
    static void FreeInstance();

    // Pushes the screen, closing the top one first when asked; the fader is
    // not run.
    void ShowScreen(TMyWindow* window, bool closeCurrent, int32_t fader);
    // The manager owns the dialog from now on.
    void AddDialog(TMyWindow* window);
    // The open window with the id, screens first, or null.
    TMyWindow* FindWindow(int32_t windowId) const;
    // Removes and deletes the window with the id; nothing when there is none.
    void CloseAndDelete(int32_t windowId);
    TMyWindow* GetTopScreen() const;
    void Update(float dt);

private:
    std::vector<std::unique_ptr<TMyWindow>> m_screens;
    std::vector<std::unique_ptr<TMyWindow>> m_dialogs;
};
