#include "mysoundmanager.h"

#include <cstdlib>

#include "engine/base/kstring.h"
#include "engine/sound/sound.h"
#include "game/standincalls.h"
#include "game/stringhelpers.h"
#include "game/xmlhelpers.h"

TMySoundManager& TMySoundManager::Instance() {
    static TMySoundManager manager;
    return manager;
}

TMySoundInfo* TMySoundManager::ReadSound(const TiXmlElement* element) {
    auto* info = new TMySoundInfo;
    // Scene sounds play in sound group 0.
    info->assetName = GetXmlString(element, "name", "") + "?group=0";
    info->sound = KS50::TSound::Get(KS50::KString(info->assetName.c_str()), false);
    info->id = GetXmlString(element, "id", "");
    info->loopCount = GetXmlInt(element, "loop", 1);
    info->run = GetXmlBool(element, "run", false);
    info->volume = GetXmlFloat(element, "volume", 1.0f);
    info->delay = GetXmlFloat(element, "delay", 0.0f);
    info->allowCopies = GetXmlBool(element, "allowcopies", true);
    std::vector<std::string> delays;
    SplitString(GetXmlString(element, "delayloops", "").c_str(), ',', delays);
    for (const std::string& delay : delays)
        info->delayLoops.push_back(static_cast<float>(std::atof(delay.c_str())));
    return info;
}

// Stand-in until the scene music exists: the list is kept, not shuffled, and
// the call is recorded.
void TMySoundManager::SetMusicList(const std::vector<std::string>& names, bool shuffle) {
    musicList = names;
    std::string argument;
    for (const std::string& name : names)
        argument += (argument.empty() ? "" : ",") + name;
    argument += shuffle ? " shuffled" : "";
    NoteStandInCall("TMySoundManager::SetMusicList", KS50::KString(argument.c_str()));
}

// Stand-in until the scene music exists: starts nothing, records the call.
void TMySoundManager::PlayMusic(bool switchByFading, bool startNow) {
    const std::string argument =
        std::string(switchByFading ? "fade" : "cut") + (startNow ? " now" : " later");
    NoteStandInCall("TMySoundManager::PlayMusic", KS50::KString(argument.c_str()));
}
