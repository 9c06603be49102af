/*
 * The process-wide sound manager. ReadSound turns a scene's sound element into a record, with its
 * engine sound looked up under the scene group. SetMusicList and PlayMusic choose music from
 * musicRegistry and start it. OnSoundEvent lets go of the music instance when its track is done.
 * The music fade starts at the engine's music group volume.
 */
#include "mysoundmanager.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/kstring.h"
#include "engine/sound/sound.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanager.h"
#include "game/support/shuffle.h"
#include "game/support/stringhelpers.h"
#include "game/support/xmlhelpers.h"

namespace {

// Group numbers passed to the engine, both in asset names and in volume queries.
constexpr int32_t kSceneGroup = 0, kMusicGroup = 1;
constexpr int32_t kDefaultTracks = 9;

float GroupVolume(int32_t group) {
    const KS50::TSoundManager* engine = KS50::TSoundManager::Instance();
    // Without an engine sound manager, the group volume counts as full.
    return engine ? engine->GetVolume(group) : 1.0f;
}

} // namespace

TMySoundManager::TMySoundManager() : musicVolume(GroupVolume(kMusicGroup)) {
    fade.Set(musicVolume);
}

TMySoundManager& TMySoundManager::Instance() {
    // Never freed: scenes may hand it records until the process ends.
    static TMySoundManager* manager = new TMySoundManager;
    return *manager;
}

TMySoundInfo* TMySoundManager::ReadSound(const TiXmlElement* element) {
    auto* info = new TMySoundInfo;
    // For example, the name "door" becomes the asset "door?group=0".
    info->assetName = GetXmlString(element, "name", "") + "?group=" + std::to_string(kSceneGroup);
    info->sound = KS50::TSound::Get(KS50::KString(info->assetName.c_str()), false);
    info->id = GetXmlString(element, "id", "");
    info->loopCount = GetXmlInt(element, "loop", 1);
    info->run = GetXmlBool(element, "run", false);
    info->volume = GetXmlFloat(element, "volume", 1.0f);
    info->delay = GetXmlFloat(element, "delay", 0.0f);
    info->allowCopies = GetXmlBool(element, "allowcopies", true);
    std::vector<std::string> delays;
    // Delayloops is a comma-separated list. Each part goes through atof, so "1.5,2" gives {1.5,
    // 2}, and a part that is not a number gives 0.
    SplitString(GetXmlString(element, "delayloops", "").c_str(), ',', delays);
    for (const std::string& delay : delays)
        info->delayLoops.push_back(static_cast<float>(std::atof(delay.c_str())));
    return info;
}

void TMySoundManager::SetMusicList(const std::vector<std::string>& names, bool shuffle) {
    musicList = names;
    if (musicList.empty()) {
        for (int32_t n = 1; n <= kDefaultTracks; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "music%d", n);
            // The count check adds nothing to the registry. If only music2 and music5 are
            // registered, the list is {music2, music5}.
            if (musicRegistry.count(name)) musicList.push_back(name);
        }
    }
    if (shuffle) StandardShuffle(musicList);
}

void TMySoundManager::PlayMusic(bool, bool) {
    trackIndex = 0;
    if (musicList.empty()) {
        musicState = kIdle;
        return;
    }
    musicState = kStarting;
    // The fade rises from 0 to the current music group volume over kFadeTime.
    fade.Start(0.0f, GroupVolume(kMusicGroup), kFadeTime, true);
    StartTrack(musicList[static_cast<size_t>(trackIndex)]);
}

void TMySoundManager::StartTrack(const std::string& name) {
    // Looking up with [] adds an empty entry for an unknown name, and the check below then
    // returns.
    const KS50::TSoundRef& sound = musicRegistry[name];
    if (!sound) return;
    trackName = name;
    musicInstance = sound->Play(false, 0.0f);
    if (!musicInstance) return;
    musicInstance->SetCallBack(this);
    // The instance starts silent and is told to call this manager back.
    musicInstance->SetVolume(0.0f);
}

void TMySoundManager::OnSoundEvent(const KS50::TSoundInstanceRef& instance, int32_t kind) {
    // Only the done event of the current music instance matters; events from other instances are
    // ignored.
    if (!instance || instance != musicInstance || kind != kDone) return;
    musicInstance.reset();
    trackName.clear();
}
