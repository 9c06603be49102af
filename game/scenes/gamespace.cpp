/*
 * Gives the scene base its default behaviour. Enter runs InitOnce only on the first visit, then
 * starts the scene's run-marked sounds and its music, and CloseMiniGame closes a mini-game through
 * a delayed room message. The loaders read the music list, the sound table, the common folder and
 * name, and the effectors from XML. Sound records are owned by the sounds map and keyed by id;
 * PlaySound and ReloadSounds look them up there, and StopSounds stops every instance of each
 * loaded sound. The mouse handlers return false, so derived scenes decide what they take.
 */
#include "gamespace.h"

#include <tinyxml.h>

#include "engine/base/kstring.h"
#include "engine/sound/sound.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanager.h"
#include "game/presentation/mysoundmanager.h"
#include "game/scenes/effector.h"
#include "game/scenes/roommessage.h"
#include "game/support/stringhelpers.h"
#include "game/support/xmlhelpers.h"

namespace {
// Scene sounds play in this engine sound group.
constexpr int32_t kSceneSoundGroup = 0;
} // namespace

TGameSpace::TGameSpace() = default;

TGameSpace::~TGameSpace() = default;

void TGameSpace::Reset(bool) {
    // The visit count is left alone, so a Reset does not make the next Enter run InitOnce again.
    time = 0.0f;
    miniGameClosing = false;
}

void TGameSpace::Enter() {
    time = 0.0f;
    // Checked before the increment, so InitOnce runs on the first Enter only.
    if (visits == 0) InitOnce();
    ++visits;
    // The map is ordered by id, so run-marked sounds start in id order.
    for (const auto& [id, record] : sounds)
        if (record->run) PlaySound(id);
    TMySoundManager& manager = TMySoundManager::Instance();
    manager.SetMusicList(music, true);
    manager.PlayMusic(true, startMusicNow);
}

void TGameSpace::CloseMiniGame() {
    // The flag is set before the message is posted, so the scene counts as closing during the
    // delay before the shell acts.
    miniGameClosing = true;
    PostRoomMessage(RoomMessage(kCloseMiniGame, kCloseMiniGameDelay));
}

bool TGameSpace::OnMouseDown(int32_t, int32_t, TTool*) {
    return false;
}

bool TGameSpace::OnMouseMove(int32_t, int32_t, TTool*) {
    return false;
}

bool TGameSpace::OnMouseUp(int32_t, int32_t, TTool*) {
    return false;
}

void TGameSpace::LoadMusic(TiXmlElement* element) {
    startMusicNow = GetXmlBool(element, "StartMusicNow", false);
    SplitString(GetXmlString(element, "music", "").c_str(), ',', music);
}

void TGameSpace::ReloadSounds() {
    for (const auto& [id, record] : sounds) {
        KS50::TSoundRef sound = KS50::TSound::Get(KS50::KString(record->assetName.c_str()), false);
        // Assigns only when the looked-up reference differs from the stored one.
        if (sound != record->sound) record->sound = std::move(sound);
    }
}

void TGameSpace::LoadSound(TiXmlElement* element) {
    std::vector<TiXmlElement*> elements;
    XmlChildren(element, "sound", elements);
    for (TiXmlElement* soundElement : elements) {
        // ReadSound's result is taken into ownership here.
        std::unique_ptr<TMySoundInfo> record(TMySoundManager::Instance().ReadSound(soundElement));
        // The id is copied first because the record is moved into the map in the next statement,
        // and reading it through the moved-from pointer would fail.
        const std::string id = record->id;
        sounds[id] = std::move(record);
    }
}

void TGameSpace::StopSounds() {
    for (const auto& [id, record] : sounds)
        if (record->sound) record->sound->StopAll();
}

void TGameSpace::LoadCommon(const std::string& path) {
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlFile(path, document);
    // The document is freed on the failure path too, and file, folder and name keep their previous
    // values.
    if (!root) {
        DeleteXmlDocument(document);
        return;
    }
    file = path;
    TiXmlElement* common = XmlFirstChild(root, "Common");
    folder = GetXmlString(common, "folder", "");
    name = GetXmlString(common, "name", "");
    // The strings were copied out above, so freeing the document here leaves them intact.
    DeleteXmlDocument(document);
}

void TGameSpace::LoadEffector(TiXmlElement* element) {
    std::vector<TiXmlElement*> elements;
    XmlChildren(element, "effector", elements);
    for (TiXmlElement* effectorElement : elements) {
        auto effector = std::make_unique<TEffector>();
        // An effector marked "play" starts here, but it writes nothing until LinkEffector gives it
        // a target.
        effector->LoadFromXml(effectorElement);
        effectors.push_back(std::move(effector));
    }
}

void TGameSpace::PlaySound(const std::string& soundId) {
    const auto found = sounds.find(soundId);
    // Nothing happens for an unknown id or for a record whose sound did not load.
    if (found == sounds.end() || !found->second->sound) return;
    const TMySoundInfo& record = *found->second;
    const KS50::TSoundInstanceRef instance = record.sound->Play(record.loopCount != 0, 0.0f);
    if (!instance) return;
    const KS50::TSoundManager* manager = KS50::TSoundManager::Instance();
    // Without a sound manager the group counts as full volume. A record volume of 0.8 in a group
    // at 0.5 plays at 0.4.
    const float groupVolume = manager ? manager->GetVolume(kSceneSoundGroup) : 1.0f;
    instance->SetVolume(record.volume * groupVolume);
}
