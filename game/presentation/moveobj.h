#pragma once
// A point that travels along a motion path at a constant speed measured along
// the curve. It draws nothing; its owner reads the position.

#include <cstdint>
#include <vector>

#include "game/presentation/cubicsegment.h"
#include "game/presentation/drawobject.h"

struct MotionPath;

class MoveObj_t : public DrawObject {
public:
    // Refers to the path, which must outlive the mover, and starts on its first point.
    MoveObj_t(const MotionPath* path, float speed);
    ~MoveObj_t() override = default;

    void Draw() override {}
    // Moves by dt; true once the end has been reached.
    bool Update(float dt) override;
    virtual bool IsArrived() { return arrived; }
    virtual bool IsMoving() { return !IsArrived(); }
    // Back on the first point, not arrived, elapsed 0.
    virtual void Reset();
    // Advances the elapsed time and places the point at elapsed × speed along
    // the curve; past the end it stays on the last point and has arrived. A
    // path of length 0 is arrived at once, on its first point.
    virtual void Move(float dt);

    const MotionPath* path = nullptr;
    float x = 0.0f, y = 0.0f;
    float elapsed = 0.0f;
    int32_t count = 0;
    // Pixels a second along the curve.
    float speed = 0.0f;
    std::vector<CubicSegment> segmentsX, segmentsY;
    bool arrived = false;
};
