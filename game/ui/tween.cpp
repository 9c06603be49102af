/*
 * A linear tween: Start sets the end points, Advance adds frame time and calls Recalc, and Set
 * jumps to a fixed value.
 */
#include "tween.h"

#include <cmath>

void TTween::Start(float from, float to, float time, bool run) {
    start = value = from;
    end = to;
    duration = std::fabs(time);
    elapsed = 0.0f;
    // Equal end points finish at once when finishWhenEqual is set.
    if (from == to && finishWhenEqual) {
        finished = true;
        running = false;
    } else if (run) {
        finished = false;
        running = true;
        paused = false;
    }
}

void TTween::StartInt(int from, int to, float time, bool run) {
    Start(static_cast<float>(from), static_cast<float>(to), time, run);
}

void TTween::Set(float v) {
    start = value = end = v;
    duration = std::fabs(duration);
    elapsed = 0.0f;
    finished = true;
    running = false;
}

bool TTween::Advance(float dt) {
    if (paused || finished) return finished;
    elapsed += dt;
    Recalc();
    finished = elapsed >= duration;
    if (finished) {
        running = false;
        paused = false;
    }
    return finished;
}

void TTween::Recalc() {
    if (elapsed > duration) elapsed = duration;
    // A zero duration jumps straight to the end. From 0 to 1 over 10 s, at 2.5 s elapsed the value
    // is 0.25.
    const float fraction = duration == 0.0f ? 1.0f : elapsed / duration;
    value = start + (end - start) * fraction;
}
