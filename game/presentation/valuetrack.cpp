/*
 * Drives a TTween segment by segment through the keys. StartSegment tweens from `values[i]` to
 * `values[i+1]` over the time between their keys. Update starts the next segment when one
 * completes, and goes back to segment 0 while loops remain.
 */
#include "valuetrack.h"

#include <cstddef>

namespace {
constexpr int32_t kEndless = -1;
} // namespace

ValueTrack::ValueTrack() {
    tween.Set(0.0f);
}

void ValueTrack::AddKey(float time, float value) {
    keyTimes.push_back(time);
    values.push_back(value);
}

void ValueTrack::Start(int32_t loops) {
    loopsLeft = loops;
    segment = 0;
    finished = false;
    StartSegment(0);
}

bool ValueTrack::Update(float dt) {
    if (!tween.running) return true;
    if (!tween.Advance(dt)) return finished;
    ++segment;
    // With n keys the last segment is n - 2; for example, three keys play segments 0 and 1.
    if (segment <= static_cast<int32_t>(values.size()) - 2) {
        StartSegment(segment);
        return finished;
    }
    // Only a positive count is decremented, so kEndless stays -1 and the track repeats forever.
    // Start(2) plays twice; Start(0) and Start(1) play once.
    if (loopsLeft > 0) --loopsLeft;
    if (loopsLeft <= 0 && loopsLeft != kEndless) {
        finished = true;
        return true;
    }
    segment = 0;
    StartSegment(0);
    return finished;
}

void ValueTrack::Clear() {
    values.clear();
    keyTimes.clear();
    finished = true;
    tween.Set(tween.value);
}

void ValueTrack::StartSegment(int32_t index) {
    if (index >= static_cast<int32_t>(values.size()) - 1) return;
    const auto i = static_cast<size_t>(index);
    tween.Start(values[i], values[i + 1], keyTimes[i + 1] - keyTimes[i], true);
}
