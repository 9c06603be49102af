/*
 * Runs a four-segment tween cycle, optionally pausing between segments, and counts whole cycles to
 * decide when to stop.
 */
#include "flashvalue.h"

#include <cstddef>

FlashValue::FlashValue() {
    tween.Set(0.0f);
}

void FlashValue::Start(float a, float b, float c, float time) {
    levelA = a;
    levelB = b;
    levelC = c;
    timePerSegment = time;
    // The four segments are A→B, B→C, C→B and B→A; with A = 0, B = 1, C = 0 the value rises and
    // falls twice per cycle.
    segments = {{{a, b}, {b, c}, {c, b}, {b, a}}};
    pauseElapsed = 0.0f;
    segment = 0;
    cycleCount = 0;
    finished = false;
    phase = kRunning;
    StartSegment();
}

bool FlashValue::Update(float dt) {
    if (finished) return true;
    if (phase == kPausing) {
        pauseElapsed += dt;
        if (pause <= pauseElapsed) {
            phase = kRunning;
            pauseElapsed = 0.0f;
            StartSegment();
        }
        return finished;
    }
    if (!tween.Advance(dt)) return finished;
    // Wrapping back to segment 0 marks a whole cycle, so with a limit of 1 the pulse ends after
    // the fourth segment.
    if (++segment == 4) {
        segment = 0;
        ++cycleCount;
    }
    if ((cycleLimit != kEndless && cycleCount == cycleLimit && segment == 0) ||
        (half && segment == 2)) {
        finished = true;
        return true;
    }
    if (pause <= 0.0f) {
        StartSegment();
    } else {
        phase = kPausing;
        pauseElapsed = 0.0f;
    }
    return finished;
}

void FlashValue::StartSegment() {
    const auto& [from, to] = segments[static_cast<size_t>(segment)];
    tween.Start(from, to, timePerSegment, true);
}
