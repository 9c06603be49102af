#pragma once
// A music list: one track at a time, switched with a cross-fade. The playing
// track fades out, the next fades in, and a track that ends by itself is
// followed by the next one in the list (the first after the last).

#include <string>

#include "game/presentation/playlist.h"
#include "game/ui/tween.h"

class TMusicPlayList : public TPlayList {
public:
    TMusicPlayList(TiXmlElement* root, const std::string& elementName, bool load);

    bool Play(const std::string& name) override;
    // Freezes the fade and the track while a track exists.
    void Pause(bool pause) override;
    // Fades the current track out; idle: nothing.
    void Stop() override;
    bool IsPlaying(const std::string& name) override;
    void Update(float dt) override;
    void ApplyVolume(float v) override;
    // The current track ended by itself: the next one starts.
    void OnSoundFinished() override;
    // A random track, or the first; false on an empty list.
    virtual bool PlayTrack(bool random);

    // Starts the track, switches to it or fades it back to full level.
    bool PlayByName(const std::string& name);

    TTween fade; // its value is the music level 0..1
    TCountedRef<TAlSoundInfo> current;
    TCountedRef<TAlSoundInfo> next;
    bool paused = false;

private:
    void FadeOut();
    void StartTrack(const TCountedRef<TAlSoundInfo>& entry);
    void FadeTo(float level, float seconds);
};
