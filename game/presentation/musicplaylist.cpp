/*
 * Plays one music track at a time, and the value of the fade tween is the music level. PlayByName
 * does one of three things: it fades the current track back up, queues a new track in next and
 * fades the current one out, or starts the track directly when nothing plays. Update advances the
 * fade. When a fade-out ends at level 0, Update stops the current track and starts the queued one.
 * The track's volume is always the fade level times the list volume.
 */
#include "game/presentation/musicplaylist.h"

#include <algorithm>

#include "engine/app/platform.h"

namespace {
constexpr float kFadeTime = 5.0f;     // seconds for a full fade, level 0 to 1 or 1 to 0
constexpr float kShortestFade = 0.1f; // stands in for a fade of no length
} // namespace

TMusicPlayList::TMusicPlayList(TiXmlElement* root, const std::string& elementName, bool load)
    : TPlayList(root, elementName, load) {
    fade.finishWhenEqual = false;
}

bool TMusicPlayList::Play(const std::string& name) {
    return PlayByName(name);
}

bool TMusicPlayList::PlayTrack(bool random) {
    if (entries.empty()) return false;
    const int32_t last = static_cast<int32_t>(entries.size()) - 1;
    const int32_t index = random ? KS50::RandRange(0, last) : 0;
    // The clamp keeps the index inside the list whatever RandRange returns.
    return PlayByName(entries[std::clamp(index, 0, last)]->id);
}

void TMusicPlayList::Stop() {
    if (!current) return;
    next = nullptr;
    FadeOut();
}

void TMusicPlayList::Pause(bool pause) {
    if (!current) return;
    paused = pause;
    current->Pause(pause);
}

bool TMusicPlayList::IsPlaying(const std::string& name) {
    return current && current->id == name && current->IsPlaying();
}

void TMusicPlayList::ApplyVolume(float v) {
    if (current) current->SetVolume(fade.value * v);
}

void TMusicPlayList::FadeOut() {
    // The time scales with the level, so the rate stays at one full level per kFadeTime. For
    // example, level 0.5 fades out in 2.5 seconds, and level 0 uses the short minimum.
    FadeTo(0.0f, fade.value == 0.0f ? kShortestFade : kFadeTime * fade.value);
}

void TMusicPlayList::StartTrack(const TCountedRef<TAlSoundInfo>& entry) {
    current = entry;
    current->Play();
    // The new track starts silent and rises from 0 to 1 over the full fade time.
    current->SetVolume(0.0f);
    fade.Start(0.0f, 1.0f, kFadeTime, true);
}

void TMusicPlayList::FadeTo(float level, float seconds) {
    fade.Start(fade.value, level, seconds, true);
}

bool TMusicPlayList::PlayByName(const std::string& name) {
    const TCountedRef<TAlSoundInfo> entry = Find(name);
    if (!entry) return false;
    // Asking for the playing track cancels any queued switch and fades back up. For example, a
    // level of 0.6 rises in 0.4 × 5 = 2 seconds.
    if (entry == current) {
        next = nullptr;
        const float rise = 1.0f - fade.value;
        FadeTo(1.0f, rise == 0.0f ? kShortestFade : rise * kFadeTime);
    } else if (current) {
        next = entry;
        FadeOut();
    } else {
        StartTrack(entry);
    }
    return true;
}

void TMusicPlayList::Update(float dt) {
    if (paused) return;
    // The track is stopped only when a fade has just completed at level 0, so a fade back up keeps
    // the track playing.
    if (fade.running && fade.Advance(dt) && fade.value == 0.0f && current) {
        current->Stop();
        current = nullptr;
        if (next) {
            StartTrack(next);
            // StartTrack has already copied the entry into current, so clearing next does not drop
            // it.
            next = nullptr;
        }
    }
    if (current) {
        current->SetVolume(fade.value * volume);
        current->Update(dt);
    }
}

void TMusicPlayList::OnSoundFinished() {
    if (entries.empty()) return;
    const auto found = std::find(entries.begin(), entries.end(), current);
    // A current track missing from the list counts as position 0, so the second entry follows it,
    // or the first entry when the list has only one.
    const size_t position = found == entries.end() ? 0 : size_t(found - entries.begin());
    // Clearing current first makes PlayByName start the following track directly, instead of
    // fading out the one that ended.
    current = nullptr;
    const size_t following = position + 1 < entries.size() ? position + 1 : 0;
    PlayByName(entries[following]->id);
}
