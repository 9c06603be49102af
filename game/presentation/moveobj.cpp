/*
 * Moves a point along a MotionPath at a constant speed. The constructor fits natural cubic splines
 * to the path's x values and y values. Each Move turns elapsed × speed into a distance, subtracts
 * the stored segment lengths until the distance falls inside a segment, and evaluates both splines
 * there.
 */
#include "moveobj.h"

#include <cmath>

#include "game/presentation/motionpath.h"

namespace {

// Collects one coordinate of every path point, chosen by member pointer, so the x and y splines
// are built by the same code.
std::vector<int32_t> Coordinates(const MotionPath& path, int32_t MotionPathPoint::*coordinate) {
    std::vector<int32_t> values;
    for (const MotionPathPoint& point : path.points)
        values.push_back(point.*coordinate);
    return values;
}

} // namespace

MoveObj_t::MoveObj_t(const MotionPath* path, float speed)
    : path(path), count(path->count), speed(speed) {
    segmentsX = CalcNaturalCubic(count - 1, Coordinates(*path, &MotionPathPoint::x));
    segmentsY = CalcNaturalCubic(count - 1, Coordinates(*path, &MotionPathPoint::y));
    // Reset puts the point on the first path point before any Move.
    Reset();
}

bool MoveObj_t::Update(float dt) {
    Move(dt);
    return IsArrived();
}

void MoveObj_t::Reset() {
    elapsed = 0.0f;
    arrived = false;
    if (!path->points.empty()) {
        x = static_cast<float>(path->points.front().x);
        y = static_cast<float>(path->points.front().y);
    }
}

void MoveObj_t::Move(float dt) {
    elapsed += dt;
    // With no length to travel the segment parameter below would be 0 / 0.
    if (!(path->length > 0.0f)) {
        arrived = true;
        return;
    }
    float s = elapsed * speed;
    if (path->length < s) {
        arrived = true;
        s = path->length;
    }
    for (size_t i = 0; i < segmentsX.size(); ++i) {
        const float length = path->points[i].length;
        s -= length;
        if (s <= 0.0f) {
            // Example: with segment lengths 30 and 50 and s = 40, s becomes 10 and then −40, so t
            // = 1 − 40 / 50 = 0.2, which is 10 pixels into the second segment.
            const float t = 1.0f - std::fabs(s) / length;
            x = segmentsX[i].Eval(t);
            y = segmentsY[i].Eval(t);
            return;
        }
    }
    // Rounding can leave a trace of s past the last segment when it arrives.
    x = static_cast<float>(path->points.back().x);
    y = static_cast<float>(path->points.back().y);
}
