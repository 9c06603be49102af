#include "soundsystem.h"

TSoundSystem* TSoundSystem::Instance() {
    static TSoundSystem system;
    return &system;
}

void TSoundSystem::SetSoundVolume(float volume, int32_t group) {
    m_soundVolume = volume;
    m_soundGroup = group;
}

void TSoundSystem::SetMusicVolume(float volume) {
    m_musicVolume = volume;
}
