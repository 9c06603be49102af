/*
 * Builds play lists from the children of an XML element and implements the sound list, which
 * forwards each operation either to every entry or to the one found by id. Entries are
 * reference-counted and point back to the list as their listener; the destructor clears that
 * back-pointer.
 */
#include "game/presentation/playlist.h"

#include <algorithm>

#include "game/support/xmlhelpers.h"

TPlayList::TPlayList(TiXmlElement* root, const std::string& elementName, bool load)
    : enabled(load) {
    std::vector<TiXmlElement*> children;
    XmlChildren(root, elementName, children);
    for (const TiXmlElement* child : children) {
        // Entries are shared refs and may outlive the list, which is why each one's listener is
        // cleared again in the destructor.
        entries.push_back(TAlSoundInfo::FromXml(child, load));
        entries.back()->listener = this;
    }
}

TPlayList::~TPlayList() {
    // An entry that another holder keeps must not report to a list that is gone.
    for (const TCountedRef<TAlSoundInfo>& entry : entries)
        if (entry->listener == this) entry->listener = nullptr;
}

void TPlayList::SetVolume(float v) {
    // For example, 1.5 becomes 1 and -0.2 becomes 0 before it is stored and pushed to the entries.
    volume = std::clamp(v, 0.0f, 1.0f);
    ApplyVolume(volume);
}

TCountedRef<TAlSoundInfo> TPlayList::Find(const std::string& name) const {
    // Linear search; with duplicate ids only the first is found, so Play and IsPlaying never reach
    // a later duplicate.
    for (const TCountedRef<TAlSoundInfo>& entry : entries)
        if (entry->id == name) return entry;
    return nullptr;
}

bool TSoundPlayList::Play(const std::string& name) {
    const TCountedRef<TAlSoundInfo> entry = Find(name);
    if (!entry) return false;
    entry->Play();
    return true;
}

void TSoundPlayList::Pause(bool pause) {
    for (const TCountedRef<TAlSoundInfo>& entry : entries)
        entry->Pause(pause);
}

void TSoundPlayList::Stop() {
    for (const TCountedRef<TAlSoundInfo>& entry : entries)
        entry->Stop();
}

bool TSoundPlayList::IsPlaying(const std::string& name) {
    const TCountedRef<TAlSoundInfo> entry = Find(name);
    return entry && entry->IsPlaying();
}

void TSoundPlayList::Update(float dt) {
    for (const TCountedRef<TAlSoundInfo>& entry : entries)
        entry->Update(dt);
}

void TSoundPlayList::ApplyVolume(float v) {
    for (const TCountedRef<TAlSoundInfo>& entry : entries)
        entry->SetVolume(v);
}
