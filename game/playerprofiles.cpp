/*
 * Keeps the single profile object between Create and Destroy, and Instance answers null outside
 * that span. Options come back as their given defaults, SaveProgress stores nothing, and the
 * display is set to a windowed mode of a fixed size.
 */
#include "game/playerprofiles.h"

#include <memory>

#include "engine/app/platform.h"
#include "game/standincalls.h"

namespace {
std::unique_ptr<TPlayerProfiles> g_instance;
constexpr int kGameWidth = 1024, kGameHeight = 768;
} // namespace

void TPlayerProfiles::Create() {
    NoteStandInCall("TPlayerProfiles::Create");
    g_instance = std::make_unique<TPlayerProfiles>();
}

TPlayerProfiles* TPlayerProfiles::Instance() {
    return g_instance.get();
}

void TPlayerProfiles::Destroy() {
    NoteStandInCall("TPlayerProfiles::Destroy");
    g_instance.reset();
}

void TPlayerProfiles::ApplyDisplayOptions() {
    NoteStandInCall("TPlayerProfiles::ApplyDisplayOptions");
    // Nothing changes when no platform object exists.
    if (KS50::TPlatform* platform = KS50::TPlatform::Instance())
        platform->SetScreenMode(kGameWidth, kGameHeight, false, false, 0);
}

void TPlayerProfiles::StoreFullscreen() {
    KS50::TPlatform* platform = KS50::TPlatform::Instance();
    // No platform object counts as windowed.
    m_fullscreen = platform && platform->IsFullScreen();
    NoteStandInCall("TPlayerProfiles::StoreFullscreen", m_fullscreen ? "1" : "0");
}

int TPlayerProfiles::GetOptionInt(const KS50::KString& name, int defaultValue) const {
    NoteStandInCall("TPlayerProfiles::GetOptionInt", name);
    // The name is only noted; the default comes back whatever the name.
    return defaultValue;
}

void TPlayerProfiles::SaveProgress() {
    NoteStandInCall("TPlayerProfiles::SaveProgress");
}
