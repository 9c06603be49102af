#pragma once
// A float moved through a list of timed keys by a tween, once, several times
// or endlessly. The owner advances it every frame and reads `tween.value`.

#include <cstdint>
#include <vector>

#include "game/ui/tween.h"

class ValueTrack {
public:
    ValueTrack();

    // Appends a key: `time` in seconds from the track's start.
    void AddKey(float time, float value);
    // Plays the keys `loops` times (0 and 1 both once; -1 endlessly) from the
    // first. A track of fewer than two keys never runs.
    void Start(int32_t loops);
    // True when the track has ended, or when its tween does not run at all
    // (fewer than two keys, or a segment between two equal values).
    bool Update(float dt);
    // Drops every key and stops the tween where it stands.
    void Clear();

    std::vector<float> values;
    std::vector<float> keyTimes;
    TTween tween;
    int32_t segment = 0;
    int32_t loopsLeft = 1;
    bool finished = true;

private:
    void StartSegment(int32_t index);
};
