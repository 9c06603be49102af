#pragma once
// Player profiles in the preferences database. For now no database is opened:
// options read as their defaults, and the display is windowed 1024 by 768.

#include "engine/base/kstring.h"

class TPlayerProfiles {
public:
    // Opens the profiles and selects the stored current player.
    static void Create();
    // The player list, or null before Create and after Destroy.
    static TPlayerProfiles* Instance();
    static void Destroy();

    // Screen mode, fader pictures and sound options of the current player.
    void ApplyDisplayOptions();
    // Records the engine's full-screen state as the option "fullscreen".
    void StoreFullscreen();
    int GetOptionInt(const KS50::KString& name, int defaultValue) const;
    void SaveProgress();

    bool m_fullscreen = false;
};
