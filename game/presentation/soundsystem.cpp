#include "game/presentation/soundsystem.h"

#include "game/standincalls.h"

namespace {
bool g_paused = false;
float g_lastDt = 0.0f;
} // namespace

void TSoundSystem::Load(const KS50::KString& path) {
    NoteStandInCall("TSoundSystem::Load", path);
}

void TSoundSystem::Pause(bool paused) {
    g_paused = paused;
}

bool TSoundSystem::IsPaused() {
    return g_paused;
}

void TSoundSystem::Update(float dt) {
    g_lastDt = dt;
}

float TSoundSystem::LastUpdate() {
    return g_lastDt;
}

void TSoundSystem::Shutdown() {
    NoteStandInCall("TSoundSystem::Shutdown");
    g_paused = false;
}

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
