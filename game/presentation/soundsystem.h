#pragma once
// Stand-in for the game's sound system until its play lists land: it keeps
// the volumes it is given and plays nothing.

#include <cstdint>

class TSoundSystem {
public:
    // The program's sound system, created on first use.
    static TSoundSystem* Instance();

    // The volume of the play lists of a group (0: the "sound" lists).
    void SetSoundVolume(float volume, int32_t group);
    void SetMusicVolume(float volume);

    float m_soundVolume = 1.0f;
    int32_t m_soundGroup = 0;
    float m_musicVolume = 1.0f;
};
