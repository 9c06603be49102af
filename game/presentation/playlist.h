#pragma once
// Named groups of sound entries from "sounds.xml". A sound list plays any of
// its entries by id, several at once.

#include <cstdint>
#include <string>
#include <vector>

#include "game/presentation/alsoundinfo.h"
#include "game/presentation/countedref.h"
#include "game/support/uncopyable.h"

class TiXmlElement;

class TPlayList : public TSoundInfoListener, public TUncopyable {
public:
    // An entry for every child of root with the element name, in document
    // order, each loading its sound when `load`; the list hears their ends.
    TPlayList(TiXmlElement* root, const std::string& elementName, bool load);
    ~TPlayList() override;

    // False when the list holds no entry of that name.
    virtual bool Play(const std::string& name) = 0;
    virtual void Pause(bool pause) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying(const std::string& name) = 0;
    virtual void Update(float dt) = 0;
    virtual void ApplyVolume(float v) = 0;

    // v is clamped to [0, 1], kept and applied.
    void SetVolume(float v);
    // The first entry with exactly that id, or none.
    TCountedRef<TAlSoundInfo> Find(const std::string& name) const;

    std::vector<TCountedRef<TAlSoundInfo>> entries;
    bool enabled = false;
    float volume = 1.0f;
};

class TSoundPlayList : public TPlayList {
public:
    using TPlayList::TPlayList;

    bool Play(const std::string& name) override;
    void Pause(bool pause) override;
    void Stop() override;
    bool IsPlaying(const std::string& name) override;
    void Update(float dt) override;
    // Each entry plays at its base volume times v.
    void ApplyVolume(float v) override;

    int32_t group = 0; // 0: the list "sound", 1: the list "voice"
};
