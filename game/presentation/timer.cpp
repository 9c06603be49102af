/*
 * Start arms the countdown and Update advances it by the frame's time; a set listener hears of the
 * start, then of the stop and the elapse once the duration is reached.
 */
#include "game/presentation/timer.h"

void TTimer::Start(float time, bool run) {
    if (time <= 0.0f) return;
    duration = time;
    elapsed = 0.0f;
    if (!run) return;
    running = true;
    if (listener) listener->OnTimerStart();
}

bool TTimer::Update(float dt) {
    if (!running) return true;
    elapsed += dt;
    if (duration <= elapsed) {
        running = false;
        if (listener) {
            listener->OnTimerStop();
            listener->OnTimerElapsed();
        }
    }
    return duration <= elapsed;
}
