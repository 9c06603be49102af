#pragma once
// Stand-in for the game's sound layer until its play lists land: nothing
// plays; it keeps the pause flag, the last time step and the volumes it is given.

#include <cstdint>

#include "engine/base/kstring.h"

class TSoundSystem {
public:
    static void Load(const KS50::KString& path);
    static void Pause(bool paused);
    static bool IsPaused();
    static void Update(float dt);
    static float LastUpdate();
    static void Shutdown();

    // The program's sound system, created on first use.
    static TSoundSystem* Instance();

    // The volume of the play lists of a group (0: the "sound" lists).
    void SetSoundVolume(float volume, int32_t group);
    void SetMusicVolume(float volume);

    float m_soundVolume = 1.0f;
    int32_t m_soundGroup = 0;
    float m_musicVolume = 1.0f;
};
