#pragma once
// The game window manager. For now a stack of screens: a new screen replaces
// the view at once (faders run instantly), and input goes to the top screen.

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

    void OnEvent(const KS50::TPlatformEvent& event);
    void OnKeyUp(int keyCode);
    void Update(float dt);
    void Draw();

private:
    std::vector<std::unique_ptr<TFader>> m_faders;
    std::vector<std::unique_ptr<TMyWindow>> m_screens;
    int m_lastFader = 0;
};
