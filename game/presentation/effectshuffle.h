#pragma once
// The swirl over a tile while the layout shuffles. For now only its timing:
// the midpoint flag rises once the half time has passed, and the effect ends
// after two half times. It draws nothing yet.

#include "game/presentation/drawobject.h"

class EffectShuffle : public DrawObject {
public:
    EffectShuffle(float atX, float atY) : x(atX), y(atY) {}

    bool Update(float dt) override {
        if (elapsed < halfTime) elapsed += dt;
        if (elapsed >= halfTime && elapsed < 2.0f * halfTime) midpoint = true;
        running += dt;
        finished = running >= 2.0f * halfTime;
        return finished;
    }

    float x, y;
    float halfTime = 1.0f;
    float elapsed = 0.0f;
    bool midpoint = false;

private:
    float running = 0.0f; // stands in for the scale track's time
};
