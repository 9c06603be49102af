#pragma once
// A smooth curve through integer control points: one cubic per coordinate
// and segment, open (natural ends) or closed (periodic, with a segment back
// to the first point), sampled 24 times a segment to answer which point lies
// at a distance along it.

#include <cstdint>
#include <span>
#include <vector>

#include "game/presentation/cubicsegment.h"

struct IntPoint {
    int32_t x = 0, y = 0;
    bool operator==(const IntPoint& other) const = default;
};

class NaturalCubicSpline {
public:
    static constexpr int32_t kSamplesPerSegment = 24;

    // The segments through x0 to xn: n for the open spline, n + 1 for the
    // closed one; none for fewer than 3 values.
    static std::vector<CubicSegment> CalcOpen(std::span<const int32_t> values);
    static std::vector<CubicSegment> CalcClosed(std::span<const int32_t> values);

    void AddPoint(int32_t x, int32_t y);
    // Appends every point, then rebuilds once.
    void AddPoints(std::span<const IntPoint> points);
    void Clear();
    void Rebuild();
    float GetLength() const { return m_length; }
    // (0, 0) without points; the last point without a curve (fewer than 3
    // points) or past the end; the first point before the start.
    IntPoint PointAtDistance(float d) const;
    size_t SegmentCount() const { return m_xSegments.size(); }

    // Set by the owner before the points are added.
    bool closed = false;

private:
    std::vector<IntPoint> m_points;
    std::vector<int32_t> m_xs, m_ys;
    std::vector<CubicSegment> m_xSegments, m_ySegments;
    std::vector<float> m_segmentLengths;
    float m_length = 0.0f;
};
