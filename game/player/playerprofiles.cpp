#include "playerprofiles.h"

#include <vector>

#include "engine/app/platform.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/sound/soundmanager.h"
#include "game/support/basebuffer.h"
#include "game/gameapp.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "game/player/rewards.h"
#include "game/ui/mywindowmanager.h"

using KS50::KString;
using KS50::TPrefsDB;

namespace {

constexpr int32_t kCurrent = TPrefsDB::kCurrentUser;
constexpr int32_t kGlobal = TPrefsDB::kGlobalValues;
// A lost name is replaced by this and a number.
constexpr char kLostNamePrefix[] = "Player";

// The per-player options a new player takes over, with their defaults.
struct PlayerOption {
    const char* key;
    int32_t defaultValue;
};
constexpr PlayerOption kPlayerOptions[] = {
    {"soundlevel", 500}, {"musiclevel", 500}, {"soundoff", 0}, {"customcursor", 1}};

// One choice of tileset per game type, so that the plain game and a variant
// keep theirs apart.
KString TilesetKey(int32_t gameType) {
    return KString::Printf("tileset%d", gameType);
}

std::unique_ptr<TPlayerProfiles> g_profiles;

TProfileDisplay g_display = PlatformDisplay();

} // namespace

TProfileDisplay PlatformDisplay() {
    using KS50::TPlatform;
    return {
        [] { return TPlatform::Instance()->IsFullScreen(); },
        [](bool full) { return TPlatform::Instance()->SetFullScreen(full); },
        [] { return TPlatform::Instance()->IsLetterbox(); },
        [](bool letterbox) { return TPlatform::Instance()->SetLetterbox(letterbox); },
        [](int32_t width, int32_t height, bool full, bool letterbox) {
            TPlatform::Instance()->SetScreenMode(width, height, full, letterbox, 0);
        },
    };
}

void SetProfileDisplay(const TProfileDisplay& display) {
    g_display = display;
}

const TProfileDisplay& ProfileDisplay() {
    return g_display;
}

TPlayerProfiles* GetPlayerProfiles() {
    return g_profiles.get();
}

void TPlayerProfiles::Create() {
    g_profiles.reset();
    g_profiles = std::make_unique<TPlayerProfiles>();
}

void TPlayerProfiles::Free() {
    g_profiles.reset();
}

// A stale index would make every write for the current player go to the
// global values or create a nameless player, so it is dropped; with players
// stored, the first becomes current, as the player selection makes it, so
// that nothing is played for nobody.
TPlayerProfiles::TPlayerProfiles() : m_database(std::make_unique<TPrefsDB>(true)) {
    NameNamelessPlayers();
    const int32_t stored = m_database->GetCurrentUser();
    const int32_t count = m_database->GetUserCount();
    if (stored >= 0 && stored < count) {
        m_database->SetCurrentUser(stored);
        ApplyOptions();
        return;
    }
    m_database->SetCurrentUser(-1);
    if (count == 0) return;
    const KString stale =
        stored < 0 ? KString("no current player") : KString::Printf("current player %d", stored);
    KS50::WriteLog(
        KString::Printf("Player profiles: %s of %d players; the first, \"%s\", is current",
                        stale.CStr(), count, GetUserName(0).CStr()));
    SelectUser(0);
}

// A player whose name was lost (a rescued database) gets one the player can
// recognise and choose again: "Player" and its place, or the next free number.
void TPlayerProfiles::NameNamelessPlayers() {
    const int32_t count = m_database->GetUserCount();
    for (int32_t index = 0; index < count; ++index) {
        if (!GetUserName(index).IsEmpty()) continue;
        KString name;
        for (int32_t number = index + 1; name.IsEmpty() || UserExists(name); ++number)
            name = KString::Printf("%s%d", kLostNamePrefix, number);
        m_database->SetString("name", name, index, true);
        KS50::WriteLog(KS50::Format("Player profiles: player %d had no name; it is now \"%s\"",
                                    index + 1, name.CStr()));
    }
}

KString TPlayerProfiles::GetUserName(int32_t index) {
    return m_database->GetString("name", "", index);
}

bool TPlayerProfiles::UserExists(const KString& name) {
    const int32_t count = m_database->GetUserCount();
    for (int32_t i = 0; i < count; ++i)
        if (GetUserName(i) == name) return true;
    return false;
}

void TPlayerProfiles::CreateUser(const KString& name) {
    const int32_t index = m_database->GetUserCount();
    m_database->SetString("name", name, index, true);
    for (const PlayerOption& option : kPlayerOptions) {
        const int32_t value = m_database->GetInt(option.key, option.defaultValue, kCurrent);
        m_database->SetInt(option.key, value, index, true);
    }
    SelectUser(index);
}

// Committed at once: the screens welcome the new player now, and a crash must
// not bring back another one.
void TPlayerProfiles::SelectUser(int32_t index) {
    if (index >= m_database->GetUserCount()) return;
    m_database->SetCurrentUser(index < 0 ? -1 : index);
    m_database->Commit();
    if (index >= 0) ApplyOptions();
}

// The player that comes next is stored before the deletion, so that the one
// commit of the deletion carries both: "curuser" never names a moved player.
void TPlayerProfiles::DeleteUser(int32_t index) {
    const int32_t count = m_database->GetUserCount();
    const bool deletes = index >= 0 && index < count;
    const int32_t remaining = deletes ? count - 1 : count;
    const int32_t next = index - 1 >= 0 ? index - 1 : remaining - 1;
    if (deletes) m_database->SetCurrentUser(next < 0 ? -1 : next);
    m_database->DeleteUser(index);
    // The progress in memory keeps following its own player, who may have moved down.
    if (deletes && index == m_progressUser) m_progressUser = -1;
    if (deletes && index < m_progressUser) --m_progressUser;
    SelectUser(next);
}

void TPlayerProfiles::ApplyOptions() {
    const int32_t sound = m_database->GetInt("soundlevel", 500, kCurrent);
    const int32_t music = m_database->GetInt("musiclevel", 500, kCurrent);
    TSoundSystem::Instance()->SetSoundVolume(static_cast<float>(sound / 1000.0), 0);
    TSoundSystem::Instance()->SetMusicVolume(static_cast<float>(music / 1000.0));
    if (KS50::TSoundManager* manager = KS50::TSoundManager::Instance())
        manager->SetMasterVolume(m_database->GetInt("soundoff", 0, kCurrent) != 0 ? 0.0f : 1.0f);
}

void TPlayerProfiles::ApplyDisplayOptions() {
    const bool full = m_database->GetInt("fullscreen", 1, kGlobal) == 1;
    const bool letterbox = m_database->GetInt("letterbox", 1, kGlobal) == 1;
    const TGameApp* app = GetGameApp();
    g_display.setScreenMode(app ? static_cast<int32_t>(app->m_gameWidth) : 1024,
                            app ? static_cast<int32_t>(app->m_gameHeight) : 768, full, letterbox);
    // The mode change may have reset the device and with it the faders' pictures.
    if (TMyWindowManager* manager = TMyWindowManager::Instance())
        for (int n = 1; n <= manager->FaderCount(); ++n)
            manager->GetFader(n)->LoadImage();
    ApplyOptions();
}

void TPlayerProfiles::StoreFullscreen() {
    m_database->SetInt("fullscreen", g_display.isFullScreen() ? 1 : 0, kGlobal, true);
}

bool TPlayerProfiles::ToggleFullscreen() {
    const bool full = !g_display.isFullScreen();
    if (!g_display.setFullScreen(full)) return false;
    m_database->SetInt("fullscreen", full ? 1 : 0, kGlobal, true);
    return true;
}

bool TPlayerProfiles::ToggleLetterbox() {
    const bool letterbox = !g_display.isLetterbox();
    if (!g_display.setLetterbox(letterbox)) return false;
    m_database->SetInt("letterbox", letterbox ? 1 : 0, kGlobal, true);
    return true;
}

std::string TPlayerProfiles::GetTileset(int32_t gameType) {
    return m_database->GetString(TilesetKey(gameType), "", kCurrent).CStr();
}

void TPlayerProfiles::StoreTileset(int32_t gameType, const std::string& name) {
    m_database->SetString(TilesetKey(gameType), name.c_str(), kCurrent, true);
}

// The scratch area is sized from the stored size, never from the blob's content.
bool TPlayerProfiles::ReadBlob(const char* key, TBaseBuffer& buffer) {
    const int32_t user = m_database->GetCurrentUser();
    const int32_t size = m_database->GetBinary(key, nullptr, 0, user);
    if (size <= 0) return false;
    std::vector<uint8_t> scratch(static_cast<size_t>(size));
    if (m_database->GetBinary(key, scratch.data(), size, user) != 0) return false;
    buffer.LoadFromMemory(scratch.data(), scratch.size());
    return true;
}

bool TPlayerProfiles::LoadProgress() {
    TProgress& progress = TProgress::Instance();
    progress.Reset();
    m_progressUser = m_database->GetCurrentUser();
    if (!HasCurrentUser()) return true;
    TBufferBin buffer;
    if (ReadBlob("ui", buffer)) progress.ReadUiBlob(buffer);
    buffer.Reset();
    if (ReadBlob("buffer", buffer)) progress.m_records[0].Read(buffer);
    return true;
}

// Only the progress read for the current player is written back: anything
// else in memory (the empty defaults of a start, another player's record)
// would overwrite what is stored.
void TPlayerProfiles::SaveProgress() {
    const int32_t user = m_database->GetCurrentUser();
    if (user < 0 || user != m_progressUser) return;
    const TProgress& progress = TProgress::Instance();
    TBufferBin buffer;
    progress.WriteUiBlob(buffer);
    m_database->SetBinary("ui", buffer.Data(), buffer.SizeInBytes(), user, false);
    buffer.Reset();
    progress.m_records[0].Write(buffer);
    m_database->SetBinary("buffer", buffer.Data(), buffer.SizeInBytes(), user, true);
}

void TPlayerProfiles::ResetProgress() {
    TProgress& progress = TProgress::Instance();
    progress.m_musicLevel = 0.5f;
    progress.m_soundLevel = 0.5f;
    progress.Current().ResetKeepingLayout();
    ResetRewards();
    TRewardConnector::Instance().Reset();
    SaveProgress();
}
