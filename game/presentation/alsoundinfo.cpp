/*
 * Ties one sound entry to the manager. ReadXml takes the settings and can load the file, and Play
 * starts a counted run. Update, given the elapsed time, restarts the sound until the count is
 * spent and then tells the listener. A delayed start runs through the entry's own timer, whose
 * elapse calls PlayNow.
 */
#include "game/presentation/alsoundinfo.h"

#include <algorithm>

#include "game/presentation/alsoundmanager.h"
#include "game/support/xmlhelpers.h"

TAlSoundInfo::TAlSoundInfo() {
    // The timer reports its elapse to this entry, which then plays.
    timer.listener = this;
}

TAlSoundInfo::~TAlSoundInfo() {
    if (buffer) TAlSoundManager::Instance()->ReleaseBuffer(buffer);
}

TCountedRef<TAlSoundInfo> TAlSoundInfo::FromXml(const TiXmlElement* element, bool load) {
    auto info = std::make_shared<TAlSoundInfo>();
    info->ReadXml(element, load);
    return info;
}

void TAlSoundInfo::ReadXml(const TiXmlElement* element, bool load) {
    id = GetXmlString(element, "id", "");
    loopCount = remaining = GetXmlInt(element, "loop", 1);
    baseVolume = GetXmlFloat(element, "volume", 1.0f);
    delay = GetXmlFloat(element, "delay", 0.0f);
    streamed = GetXmlBool(element, "streamed", true);
    path = "assets/" + GetXmlString(element, "name", "") + ".ogg";
    if (load && buffer == 0) buffer = TAlSoundManager::Instance()->Load(path, streamed);
}

void TAlSoundInfo::Play() {
    if (buffer == 0) return;
    remaining = loopCount;
    if (delay > 0.0f)
        timer.Start(delay, true);
    else
        PlayNow();
}

void TAlSoundInfo::PlayNow() {
    source = TAlSoundManager::Instance()->Play(buffer, volume, loopCount == -1);
    // Example: loop 3 leaves 2, 1, then 0, so Update replays twice after the first play. Loop 0
    // plays once. Loop -1 never counts down, and the manager loops it.
    if (remaining > 0) --remaining;
}

void TAlSoundInfo::Stop() {
    TAlSoundManager::Instance()->Stop(source);
    source = 0;
}

void TAlSoundInfo::Pause(bool pause) {
    TAlSoundManager::Instance()->Pause(source, pause);
}

bool TAlSoundInfo::IsPlaying() const {
    return TAlSoundManager::Instance()->IsPlaying(source);
}

void TAlSoundInfo::SetVolume(float v) {
    // Example: base 0.5 and v 1.4 give 0.5; v -1 gives 0.
    volume = baseVolume * std::clamp(v, 0.0f, 1.0f);
    if (IsPlaying()) TAlSoundManager::Instance()->SetVolume(source, volume);
}

void TAlSoundInfo::Update(float dt) {
    TAlSoundManager* manager = TAlSoundManager::Instance();
    // A paused sound is not taken as ended.
    if (source != 0 && !manager->IsPlaying(source) && !manager->IsPaused(source)) {
        if (remaining != 0) {
            PlayNow();
        } else {
            source = 0;
            if (listener) listener->OnSoundFinished();
        }
    }
    timer.Update(dt);
}
