#pragma once
// The shared object through which a scene's sounds and music list pass: it
// reads a scene's "sound" elements into records the scene then owns and
// plays itself, and takes the scene's music list. Nothing fills its two
// registries, so it starts no music of its own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/soundcallback.h"
#include "engine/sound/soundref.h"
#include "game/ui/tween.h"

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

class TMySoundManager : public KS50::TSoundCallBack {
public:
    static constexpr int32_t kFadingOut = 0, kStarting = 1, kPlaying = 2, kIdle = 3;
    static constexpr float kFadeTime = 5.0f; // seconds

    // Made on first use; lives until the process ends.
    static TMySoundManager& Instance();

    // A new record, owned by the caller.
    TMySoundInfo* ReadSound(const TiXmlElement* element);
    // The music to play from now on; an empty list takes "music1" to "music9"
    // as far as the music registry holds them.
    void SetMusicList(const std::vector<std::string>& names, bool shuffle);
    // Idle with an empty list; otherwise starting, fading in from 0, with the
    // first track started when the music registry holds its sound. The flags
    // matter only while a track of this manager plays.
    void PlayMusic(bool switchByFading, bool startNow);
    // A finished music track is let go; nothing else is ours to react to.
    void OnSoundEvent(const KS50::TSoundInstanceRef& instance, int32_t kind) override;

    std::map<std::string, std::unique_ptr<TMySoundInfo>> soundRegistry;
    std::map<std::string, KS50::TSoundRef> musicRegistry;
    std::vector<std::string> musicList;
    int32_t trackIndex = 0;
    int32_t musicState = kIdle;
    float musicVolume = 1.0f; // the engine's music group volume when made
    TTween fade;
    KS50::TSoundInstanceRef musicInstance;
    std::string trackName;

protected:
    TMySoundManager();

private:
    void StartTrack(const std::string& name);
};
