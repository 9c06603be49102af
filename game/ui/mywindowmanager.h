#pragma once
// Stand-in for the game window manager until the screens land: a stack of
// screens and a list of dialogs that own their windows. A new screen replaces
// the view at once (faders run instantly), and input goes to the top screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/platformevent.h"
#include "game/ui/fader.h"
#include "game/ui/mywindow.h"

class TMyWindowManager {
public:
    // Created on first use.
    static TMyWindowManager* Instance();
    // Deletes the manager with every window and fader it holds.
    static void FreeInstance();

    // Faders are numbered from 1 in the order they were added.
    void AddFader(TFader* fader);
    int FaderCount() const { return static_cast<int>(m_faders.size()); }
    // Pushes the screen (taking it over), closing the current one first when asked.
    void ShowScreen(TMyWindow* window, bool closeCurrent, int faderNumber);
    TMyWindow* GetTopScreen() const;
    // The fader number of the last ShowScreen.
    int LastFader() const { return m_lastFader; }
    // The manager owns the dialog from now on.
    void AddDialog(TMyWindow* window);
    // The open window with the id, screens first, or null.
    TMyWindow* FindWindow(int32_t windowId) const;
    // Removes and deletes the window with the id; nothing when there is none.
    void CloseAndDelete(int32_t windowId);

    void OnEvent(const KS50::TPlatformEvent& event);
    void OnKeyUp(int keyCode);
    void Update(float dt);
    void Draw();

private:
    using WindowList = std::vector<std::unique_ptr<TMyWindow>>;

    std::vector<std::unique_ptr<TFader>> m_faders;
    WindowList m_screens;
    WindowList m_dialogs;
    int m_lastFader = 0;
};
