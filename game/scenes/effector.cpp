/*
 * Reads keyframes from an "effector" element into one value track per channel, and on each Update
 * writes the started channels' values into the linked object's x, y, angle or alpha. LinkEffector
 * has to connect an object before anything is written, because Update returns at once while the
 * target is null. Stop ends every channel's track where it stands. GetPixelsPerSecond reads the
 * running x and y tweens to report the current speed.
 */
#include "effector.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "game/support/numbers.h"
#include "game/objects/object.h"
#include "game/support/xmlhelpers.h"

namespace {

// The "loop" flag is handed on as the pass count; a track plays its keys once
// for either.
constexpr int32_t kLoopPasses = 1, kPlainPasses = 0;

// The channel a key's "id" names, exactly; -1 for any other id.
int ChannelOf(const std::string& id) {
    // The order must match the Channel enum, because the index found here is used directly as the
    // channel; ids are compared case-sensitively, so "X" or "alpha" match nothing.
    static const char* const kIds[TEffector::kChannelCount] = {"x", "y", "a", "o"};
    for (int channel = 0; channel < TEffector::kChannelCount; ++channel)
        if (id == kIds[channel]) return channel;
    return -1;
}

} // namespace

void EffectorChannel::Stop() {
    track.finished = true;
    track.tween.Set(track.tween.value);
}

void TEffector::Update(float dt) {
    if (!target) return;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        EffectorChannel& c = channels[channel];
        // A channel with keys is skipped until Start, so an effector loaded with "play" false
        // leaves its target untouched.
        if (!c.active || !c.started) continue;
        c.track.Update(dt);
        // Written every frame, also after the track has finished, so the target keeps the track's
        // value.
        Write(channel, c.track.tween.value);
    }
}

void TEffector::LoadFromXml(TiXmlElement* element) {
    name = GetXmlString(element, "name", "");
    // Both "play" and "loop" default to true when the attribute is absent.
    const bool play = GetXmlBool(element, "play", true);
    loop = GetXmlBool(element, "loop", true);
    std::vector<TiXmlElement*> keys;
    XmlChildren(element, "key", keys);
    for (TiXmlElement* key : keys) {
        const int channel = ChannelOf(GetXmlString(key, "id", ""));
        // A key with an unknown id is dropped, and only an accepted key makes its channel active.
        if (channel < 0) continue;
        channels[channel].track.AddKey(GetXmlFloat(key, "time", 0.0f),
                                       GetXmlFloat(key, "value", 0.0f));
        channels[channel].active = true;
    }
    if (play) Start();
}

void TEffector::Start() {
    for (EffectorChannel& channel : channels) {
        if (!channel.active) continue;
        channel.track.Start(loop ? kLoopPasses : kPlainPasses);
        channel.started = true;
    }
}

void TEffector::Stop() {
    for (EffectorChannel& channel : channels)
        channel.Stop();
}

float TEffector::GetPixelsPerSecond() const {
    float fastest = 0.0f;
    // Only the position channels count; angle and alpha changes never add to the speed.
    for (const EffectorChannel* channel : {&channels[kX], &channels[kY]}) {
        const TTween& tween = channel->track.tween;
        // A segment's speed is its distance over its duration; a tween from 100 to 40 over 2
        // seconds gives 30 pixels a second. A zero duration is skipped so nothing divides by it.
        if (channel->started && tween.running && tween.duration > 0.0f)
            fastest = std::max(fastest, std::fabs(tween.end - tween.start) / tween.duration);
    }
    return fastest;
}

void TEffector::Write(int channel, float value) {
    switch (channel) {
    case kX:
        // Positions are integers, so the float is converted through TruncateSaturated; angle and
        // alpha keep the float.
        target->x = TruncateSaturated(value);
        break;
    case kY:
        target->y = TruncateSaturated(value);
        break;
    case kAngle:
        target->angle = value;
        break;
    // The alpha channel lands here, as does any index past kAngle.
    default:
        target->alpha = value;
        break;
    }
}

void LinkEffector(TObject& object, const std::vector<std::unique_ptr<TEffector>>& effectors) {
    // An object with no effector name stays unlinked.
    if (object.effectorName.empty()) return;
    for (const auto& effector : effectors) {
        // The first effector with the name wins; a later one of the same name never gets a target.
        if (effector->name != object.effectorName) continue;
        object.effector = effector.get();
        effector->target = &object;
        return;
    }
}
