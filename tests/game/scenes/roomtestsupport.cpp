/*
 * Implements the room test helpers. Join flattens rows into comma-separated text for
 * RecordingOwner's notes. SoundLog installs a game sound observer that appends each sound name to
 * a list shared in this file, and removes the observer when it is destroyed.
 */
#include "roomtestsupport.h"

#include "game/presentation/soundsystem.h"

namespace roomtest {

namespace {
std::vector<std::string> g_sounds;
} // namespace

std::string Join(const NameRow& row) {
    std::string text;
    for (const std::string& name : row)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

std::string Join(const ObjectActionRow& row) {
    std::string text;
    for (const ObjectActionEntry& entry : row)
        text += (text.empty() ? "" : ",") + entry.first + "." + entry.middle + "." + entry.last;
    return text;
}

SoundLog::SoundLog() {
    // Starts from an empty list, so sounds left from an earlier log are not reported.
    g_sounds.clear();
    SetGameSoundObserver([](const std::string& name) { g_sounds.push_back(name); });
}

SoundLog::~SoundLog() {
    SetGameSoundObserver(nullptr);
}

std::vector<std::string> SoundLog::Take() {
    std::vector<std::string> taken;
    // The swap returns everything logged and leaves the list empty, so each Take returns only the
    // sounds since the previous one.
    taken.swap(g_sounds);
    return taken;
}

} // namespace roomtest
