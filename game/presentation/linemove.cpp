/*
 * Moves a point along a straight segment by blending its start and end with a tween that runs from
 * 0 to 1. Start or StartF begins a move, each Update advances the tween and recomputes the
 * position, and SetPosition halts any move in place.
 */
#include "linemove.h"

LineMove_t::LineMove_t() {
    tween.Set(0.0f);
}

void LineMove_t::SetPosition(int32_t x, int32_t y) {
    x0 = x1 = this->x = static_cast<float>(x);
    y0 = y1 = this->y = static_cast<float>(y);
    moving = false;
    arrived = false;
    tween.Set(0.0f);
}

void LineMove_t::StartF(float x0, float y0, float x1, float y1, float time) {
    this->x0 = x = x0;
    this->y0 = y = y0;
    this->x1 = x1;
    this->y1 = y1;
    duration = time;
    moving = true;
    arrived = false;
    tween.Start(0.0f, 1.0f, time, true);
}

void LineMove_t::Start(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float time) {
    StartF(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
           static_cast<float>(y1), time);
}

bool LineMove_t::Update(float dt) {
    // Once arrived, moving is false, so later calls return false and leave the point on the end.
    if (!moving) return false;
    const bool done = tween.Advance(dt);
    x = x0 + (x1 - x0) * tween.value;
    y = y0 + (y1 - y0) * tween.value;
    if (done) {
        // On the last step the end is set directly instead of being taken from the blend.
        x = x1;
        y = y1;
        arrived = true;
        moving = false;
    }
    return arrived;
}
