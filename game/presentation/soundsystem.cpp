/*
 * Keeps one lazily created sound system whose sound and music lists are keyed by name and built
 * from one XML file. Play requests search the lists in map order, while stop, pause, volume and
 * update go to every list. Volumes are stored on the system as well as on the lists, so lists
 * added later pick them up. PlayGameSound reports each name to an optional observer before asking
 * the system to play it.
 */
#include "game/presentation/soundsystem.h"

#include <memory>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/presentation/alsoundmanager.h"
#include "game/support/xmlhelpers.h"

namespace {

std::unique_ptr<TSoundSystem> g_system;

// Asks each enabled list in name order; the first that plays the name ends the search.
template <typename Lists> bool PlayInFirst(const Lists& lists, const std::string& name) {
    for (const auto& [listName, list] : lists)
        if (list->enabled && list->Play(name)) return true;
    return false;
}

// Unlike PlayInFirst, this also asks disabled lists.
template <typename Lists> bool AnyPlays(const Lists& lists, const std::string& name) {
    for (const auto& [listName, list] : lists)
        if (list->IsPlaying(name)) return true;
    return false;
}

} // namespace

TSoundSystem* TSoundSystem::Instance() {
    // Created on the first call; after Shutdown, the next call creates a fresh, empty system.
    if (!g_system) g_system = std::make_unique<TSoundSystem>();
    return g_system.get();
}

void TSoundSystem::Shutdown() {
    g_system.reset();
    // The system goes first, so its lists and entries are gone before the OpenAL layer is freed.
    TAlSoundManager::FreeInstance();
}

void TSoundSystem::Load(const std::string& path) {
    TiXmlElement* root = LoadXmlRoot(path);
    if (!root) return;
    AddMusicList("music", root, "music", true);
    AddMusicList("music1", root, "music1", true);
    AddSoundList("sound", root, "sound", true, 0);
    AddSoundList("voice", root, "voice", true, 1);
    FreeXmlDocument();
    // A count of zero only logs; the four lists stay in place, empty.
    if (EntryCount() == 0)
        KS50::WriteLog(KS50::Format("Cannot read %s: it lists no sound or music", path.c_str()));
}

int32_t TSoundSystem::EntryCount() const {
    size_t count = 0;
    for (const auto& [name, list] : soundLists)
        count += list->entries.size();
    for (const auto& [name, list] : musicLists)
        count += list->entries.size();
    return static_cast<int32_t>(count);
}

void TSoundSystem::AddSoundList(const std::string& listName, TiXmlElement* root,
                                const std::string& elementName, bool load, int32_t group) {
    if (listName.empty()) return;
    auto list = std::make_shared<TSoundPlayList>(root, elementName, load);
    list->group = group;
    // Assigning by name replaces any list of that name; its volume then comes from the stored
    // group volume: group 0 uses soundVolume, any other group uses voiceVolume.
    soundLists[listName] = list;
    list->SetVolume(group != 0 ? voiceVolume : soundVolume);
}

void TSoundSystem::AddMusicList(const std::string& listName, TiXmlElement* root,
                                const std::string& elementName, bool load) {
    if (listName.empty()) return;
    auto list = std::make_shared<TMusicPlayList>(root, elementName, load);
    musicLists[listName] = list;
    list->SetVolume(musicVolume);
}

bool TSoundSystem::PlaySound(const std::string& name) {
    return PlayInFirst(soundLists, name);
}

bool TSoundSystem::PlayMusic(const std::string& name) {
    return PlayInFirst(musicLists, name);
}

void TSoundSystem::PlayMusicList(const std::string& listName, bool random) {
    const auto found = musicLists.find(listName);
    // A disabled list plays nothing, the same as an unknown one.
    if (found != musicLists.end() && found->second->enabled) found->second->PlayTrack(random);
}

void TSoundSystem::StopMusic() {
    for (const auto& [name, list] : musicLists)
        list->Stop();
}

void TSoundSystem::StopSounds() {
    for (const auto& [name, list] : soundLists)
        list->Stop();
}

bool TSoundSystem::IsSoundPlaying(const std::string& name) {
    return AnyPlays(soundLists, name);
}

bool TSoundSystem::IsMusicPlaying(const std::string& name) {
    return AnyPlays(musicLists, name);
}

void TSoundSystem::SetSoundVolume(float volume, int32_t group) {
    for (const auto& [name, list] : soundLists)
        if (list->group == group) list->SetVolume(volume);
    (group != 0 ? voiceVolume : soundVolume) = volume;
}

void TSoundSystem::SetMusicVolume(float volume) {
    for (const auto& [name, list] : musicLists)
        list->SetVolume(volume);
    musicVolume = volume;
}

void TSoundSystem::Pause(bool pause) {
    for (const auto& [name, list] : soundLists)
        list->Pause(pause);
    for (const auto& [name, list] : musicLists)
        list->Pause(pause);
}

void TSoundSystem::Update(float dt) {
    TAlSoundManager::Instance()->Pump();
    for (const auto& [name, list] : soundLists)
        list->Update(dt);
    for (const auto& [name, list] : musicLists)
        list->Update(dt);
}

namespace {
GameSoundObserver g_gameSoundObserver = nullptr;
} // namespace

void PlayGameSound(const std::string& name) {
    // The observer sees every name, including names that no list holds.
    if (g_gameSoundObserver) g_gameSoundObserver(name);
    TSoundSystem::Instance()->PlaySound(name);
}

void SetGameSoundObserver(GameSoundObserver observer) {
    g_gameSoundObserver = observer;
}
