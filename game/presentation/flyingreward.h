#pragma once
// A reward picture that appears after a delay, shrinks from 1.5 to its size,
// pauses and flies an arc to its place in the rewards panel. The owner draws
// `image` every frame and deletes the record once Update answers true.

#include <cstdint>
#include <memory>

#include "game/presentation/moveobj.h"
#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

struct MotionPath;

class FlyingReward {
public:
    enum State : int32_t { kShrinking = 0, kWaiting = 1, kFlying = 2, kArrived = 3 };

    // Takes only the source's texture and shows it centred on (x0, y0); with
    // no delay the "getreward" sound plays at once, else the picture stays
    // hidden until the delay is over.
    FlyingReward(const StaticImage& source, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 float delay);
    ~FlyingReward();

    // True on the update on which the picture lands, and from then on.
    bool Update(float dt);

    StaticImage image;
    TTween scale;
    float delay = 0.0f;
    int32_t state = kShrinking;
    bool arrived = false;
    std::unique_ptr<MotionPath> path;
    MoveObj_t mover;

private:
    bool WaitForDelay(float dt);
};
