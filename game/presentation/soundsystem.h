#pragma once
// The game's named sounds and music: "sounds.xml" read into play lists over
// the game's OpenAL layer. The rest of the game plays, stops, pauses and sets
// volumes by name through it.

#include <cstdint>
#include <map>
#include <string>

#include "game/presentation/countedref.h"
#include "game/presentation/musicplaylist.h"
#include "game/presentation/playlist.h"

class TiXmlElement;

class TSoundSystem {
public:
    // The program's sound system, created on first use.
    static TSoundSystem* Instance();
    // Deletes the sound system (lists, entries, their buffers), then the OpenAL layer.
    static void Shutdown();

    // Reads the lists "music", "music1", "sound" and "voice"; a file that
    // cannot be read leaves no lists. It, or a file that lists nothing, is
    // named in one log line.
    void Load(const std::string& path);
    // The entries of every sound and music list together.
    int32_t EntryCount() const;
    // The first enabled sound list (by name) that holds the name plays it.
    bool PlaySound(const std::string& name);
    // The same over the music lists.
    bool PlayMusic(const std::string& name);
    // A random track of the list, or its first; an unknown list: nothing.
    void PlayMusicList(const std::string& listName, bool random);
    // Every music list fades out.
    void StopMusic();
    // Every sound list stops what it plays.
    void StopSounds();
    bool IsSoundPlaying(const std::string& name);
    bool IsMusicPlaying(const std::string& name);
    // Every sound list of the group (0: "sound", 1: "voice"); remembered for
    // lists made later.
    void SetSoundVolume(float volume, int32_t group);
    void SetMusicVolume(float volume);
    void Pause(bool pause);
    // Refills the streams first, then updates the sound lists, then the music lists.
    void Update(float dt);

    void AddSoundList(const std::string& listName, TiXmlElement* root,
                      const std::string& elementName, bool load, int32_t group);
    void AddMusicList(const std::string& listName, TiXmlElement* root,
                      const std::string& elementName, bool load);

    std::map<std::string, TCountedRef<TSoundPlayList>> soundLists;
    std::map<std::string, TCountedRef<TMusicPlayList>> musicLists;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    float voiceVolume = 1.0f;
};

// Plays a game sound by name; whether a list played it is not reported.
void PlayGameSound(const std::string& name);
// Tests watch the names handed to PlayGameSound; null stops watching.
using GameSoundObserver = void (*)(const std::string& name);
void SetGameSoundObserver(GameSoundObserver observer);
