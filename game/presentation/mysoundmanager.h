#pragma once
// The shared object through which a scene's sounds and music list pass: it
// reads a scene's "sound" elements into records the scene then owns and
// plays itself, and takes the scene's music list.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/soundref.h"

class TiXmlElement;

// One "sound" element of a scene.
struct TMySoundInfo {
    KS50::TSoundRef sound; // the engine sound of the asset name; empty when none
    std::string id;
    std::string assetName; // "name" followed by "?group=0"
    int32_t loopCount = 1; // -1 endless
    float volume = 1.0f;   // factor on the group's volume
    bool run = false;      // played when the scene is entered
    bool allowCopies = true;
    float delay = 0.0f;            // seconds
    std::vector<float> delayLoops; // seconds between loops
};

class TMySoundManager {
public:
    // Made on first use; lives until the process ends.
    static TMySoundManager& Instance();

    // A new record, owned by the caller.
    TMySoundInfo* ReadSound(const TiXmlElement* element);
    // The music to play from now on.
    void SetMusicList(const std::vector<std::string>& names, bool shuffle);
    void PlayMusic(bool switchByFading, bool startNow);

    std::vector<std::string> musicList;
};
