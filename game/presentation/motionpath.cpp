/*
 * Builds three-point arc paths and measures them. The points' x values and y values are each
 * fitted with a natural cubic spline. Each segment's length along the curve is then approximated
 * by summing 500 chord lengths. MakeArcPath places the middle point off the midpoint of the chord,
 * and MeasureSegments fills in the lengths of the points and the total.
 */
#include "motionpath.h"

#include <cmath>

#include "engine/base/vector.h"
#include "game/presentation/cubicsegment.h"

namespace {

constexpr int32_t kLengthSteps = 500;

// The curve's length as the sum of 500 straight steps.
float SegmentLength(const CubicSegment& sx, const CubicSegment& sy) {
    constexpr float kStep = 1.0f / kLengthSteps;
    float length = 0.0f;
    float px = sx.Eval(0.0f), py = sy.Eval(0.0f);
    for (int32_t k = 1; k <= kLengthSteps; ++k) {
        const float t = kStep * static_cast<float>(k);
        const float qx = sx.Eval(t), qy = sy.Eval(t);
        length += std::sqrt((qx - px) * (qx - px) + (qy - py) * (qy - py));
        px = qx;
        py = qy;
    }
    return length;
}

void MeasureSegments(MotionPath& path) {
    std::vector<int32_t> xs, ys;
    for (const MotionPathPoint& point : path.points) {
        xs.push_back(point.x);
        ys.push_back(point.y);
    }
    const std::vector<CubicSegment> sx = CalcNaturalCubic(path.count - 1, xs);
    const std::vector<CubicSegment> sy = CalcNaturalCubic(path.count - 1, ys);
    path.length = 0.0f;
    for (size_t j = 0; j < sx.size(); ++j) {
        // Segment j starts at point j, so the last point keeps length 0.
        path.points[j].length = SegmentLength(sx[j], sy[j]);
        path.length += path.points[j].length;
    }
}

} // namespace

std::unique_ptr<MotionPath> MakeArcPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                        float bulge) {
    const KS50::TVec2 u =
        KS50::TVec2(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)).Normalized();
    // Example: from (0, 0) to (100, 0) with bulge 20, u is (1, 0), so the middle point is (50,
    // 20).
    const float midX = static_cast<float>(x0 + x1) / 2.0f - u.y * bulge;
    const float midY = static_cast<float>(y0 + y1) / 2.0f + u.x * bulge;

    auto path = std::make_unique<MotionPath>();
    path->points = {{x0, y0, 0.0f},
                    {static_cast<int32_t>(midX), static_cast<int32_t>(midY), 0.0f},
                    {x1, y1, 0.0f}};
    // Count must be set first, because MeasureSegments fits count − 1 segments.
    path->count = static_cast<int32_t>(path->points.size());
    MeasureSegments(*path);
    return path;
}
