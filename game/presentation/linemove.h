#pragma once
// A point moved on a straight line from a start to an end over a time.

#include <cstdint>

#include "game/ui/tween.h"

class LineMove_t {
public:
    LineMove_t();

    // Start, end and current become (x, y); not moving.
    void SetPosition(int32_t x, int32_t y);
    void StartF(float x0, float y0, float x1, float y1, float time);
    void Start(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float time);
    // Moves by dt; true only on the update on which the point arrives. A point
    // that is not moving stays where it is.
    bool Update(float dt);

    bool arrived = false;
    float duration = 0.0f;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float x = 0.0f, y = 0.0f;
    bool moving = false;
    TTween tween;
};
