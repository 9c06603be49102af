#pragma once
// One sound entry of "sounds.xml": its file, how often one start plays it,
// its delayed start and its volume, and the play list that hears when it ends.

#include <cstdint>
#include <string>

#include "game/presentation/countedref.h"
#include "game/presentation/timer.h"
#include "game/support/uncopyable.h"

class TiXmlElement;

class TSoundInfoListener {
public:
    virtual ~TSoundInfoListener() = default;
    // The entry played its count through by itself.
    virtual void OnSoundFinished() {}
};

class TAlSoundInfo : public TUncopyable, public TTimerListener {
public:
    TAlSoundInfo();
    // Releases the loaded sound.
    ~TAlSoundInfo() override;

    // A new entry read from the element (its sound loaded when `load`).
    static TCountedRef<TAlSoundInfo> FromXml(const TiXmlElement* element, bool load);

    // Reads the attributes; with `load`, loads the sound unless one is loaded.
    void ReadXml(const TiXmlElement* element, bool load);
    // Starts the count of plays, after the delay when there is one.
    void Play();
    // One play now, counted.
    void PlayNow();
    // A pending delayed start is not cancelled.
    void Stop();
    void Pause(bool pause);
    bool IsPlaying() const;
    // v is clamped to [0, 1]; the entry plays at its base volume times v.
    void SetVolume(float v);
    // Starts the next play of the count, or reports the end; then the delay.
    void Update(float dt);

    void OnTimerElapsed() override { PlayNow(); }

    uint32_t buffer = 0;
    uint32_t source = 0;
    std::string id;
    std::string path;
    int32_t loopCount = 1; // -1: endlessly
    int32_t remaining = 1;
    float volume = 1.0f;
    float baseVolume = 1.0f;
    float delay = 0.0f;
    TTimer timer;
    TSoundInfoListener* listener = nullptr;
    bool streamed = true;
};
