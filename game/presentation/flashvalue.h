#pragma once
// A float that pulses A → B → C → B → A a set number of times, optionally
// pausing between segments or stopping after the first two. The owner
// advances it every frame and reads `tween.value`.

#include <array>
#include <cstdint>
#include <utility>

#include "game/ui/tween.h"

class FlashValue {
public:
    static constexpr int32_t kRunning = 0, kPausing = 1, kNotStarted = 3;
    static constexpr int32_t kEndless = -1;

    FlashValue();

    void Start(float a, float b, float c, float timePerSegment);
    // True once the pulse has finished: after `cycleLimit` whole cycles, or
    // after two segments with the half flag. A limit of 0 never finishes.
    bool Update(float dt);

    std::array<std::pair<float, float>, 4> segments{};
    float levelA = 0.0f, levelB = 0.0f, levelC = 0.0f;
    float timePerSegment = 0.0f;
    int32_t segment = 0;
    int32_t cycleCount = 0;
    int32_t cycleLimit = 1;
    int32_t phase = kNotStarted;
    bool finished = true;
    float pause = 0.0f; // between every two segments
    float pauseElapsed = 0.0f;
    bool half = false;
    TTween tween;

private:
    void StartSegment();
};
