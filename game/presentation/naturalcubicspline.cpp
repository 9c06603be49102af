/*
 * Fits cubic segments for each coordinate through integer control points. Open curves use
 * CalcNaturalCubic, and closed curves use a periodic solve for the derivatives. AddPoint,
 * AddPoints and Clear change the point lists and then call Rebuild. Rebuild refits both
 * coordinates and measures each segment as the sum of 24 chords. PointAtDistance subtracts those
 * segment lengths to find the segment that holds a distance, then evaluates both cubics there.
 */
#include "naturalcubicspline.h"

#include "engine/base/vector.h"
#include "game/support/numbers.h"

namespace {

// The cubic from xi to xj with the derivatives di and dj at its ends.
CubicSegment Hermite(float xi, float xj, float di, float dj) {
    // Example: from 0 to 1 with both slopes 0, the coefficients are {0, 0, 3, −2}.
    return CubicSegment{xi, di, 3.0f * (xj - xi) - 2.0f * di - dj, 2.0f * (xi - xj) + di + dj};
}

KS50::TVec2 SampleAt(const CubicSegment& x, const CubicSegment& y, float u) {
    return {x.Eval(u), y.Eval(u)};
}

} // namespace

std::vector<CubicSegment> NaturalCubicSpline::CalcOpen(std::span<const int32_t> values) {
    // With fewer than 3 values there are no segments, so Rebuild measures nothing and
    // PointAtDistance returns control points.
    if (values.size() < 3) return {};
    return CalcNaturalCubic(static_cast<int32_t>(values.size() - 1), values);
}

// The periodic tridiagonal system solved for the derivatives D0 to Dn.
std::vector<CubicSegment> NaturalCubicSpline::CalcClosed(std::span<const int32_t> values) {
    if (values.size() < 3) return {};
    const size_t n = values.size() - 1;
    std::vector<float> x(values.begin(), values.end());
    std::vector<float> p(n + 1), q(n + 1), y(n + 1), d(n + 1);
    float z = 0.25f;
    p[1] = q[1] = z;
    // Row k is D[k−1] + 4·D[k] + D[k+1] = 3·(x[k+1] − x[k−1]), with indices wrapping past n. Here
    // row 0 is divided by 4. The vector q carries the term for the wrapped-around D[n], and h, f
    // and g fold everything into the last row.
    y[0] = 3.0f * z * (x[1] - x[n]);
    float h = 4.0f, f = 3.0f * (x[0] - x[n - 1]), g = 1.0f;
    for (size_t k = 1; k < n; ++k) {
        z = 1.0f / (4.0f - p[k]);
        p[k + 1] = z;
        q[k + 1] = -z * q[k];
        y[k] = z * (3.0f * (x[k + 1] - x[k - 1]) - y[k - 1]);
        h -= g * q[k];
        f -= g * y[k - 1];
        g = -p[k] * g;
    }
    h -= (g + 1.0f) * (p[n] + q[n]);
    y[n] = f - (g + 1.0f) * y[n - 1];
    // The last row is solved first, then back substitution uses D[n] for the wrapped term of every
    // other row.
    d[n] = y[n] / h;
    d[n - 1] = y[n - 1] - (p[n] + q[n]) * d[n];
    for (size_t k = n - 1; k-- > 0;)
        d[k] = y[k] - p[k + 1] * d[k + 1] - q[k + 1] * d[n];

    std::vector<CubicSegment> segments;
    for (size_t i = 0; i < n; ++i)
        segments.push_back(Hermite(x[i], x[i + 1], d[i], d[i + 1]));
    // The closing segment runs from the last point back to the first.
    segments.push_back(Hermite(x[n], x[0], d[n], d[0]));
    return segments;
}

void NaturalCubicSpline::AddPoint(int32_t x, int32_t y) {
    const IntPoint point{x, y};
    AddPoints(std::span<const IntPoint>(&point, 1));
}

void NaturalCubicSpline::AddPoints(std::span<const IntPoint> points) {
    for (const IntPoint& point : points) {
        m_points.push_back(point);
        m_xs.push_back(point.x);
        m_ys.push_back(point.y);
    }
    Rebuild();
}

void NaturalCubicSpline::Clear() {
    m_points.clear();
    m_xs.clear();
    m_ys.clear();
    m_length = 0.0f;
    Rebuild();
}

void NaturalCubicSpline::Rebuild() {
    m_xSegments = closed ? CalcClosed(m_xs) : CalcOpen(m_xs);
    m_ySegments = closed ? CalcClosed(m_ys) : CalcOpen(m_ys);
    m_segmentLengths.clear();
    // M_length is reset only when there is a curve. Clear zeroes it itself.
    if (m_xSegments.empty()) return;
    // The previous sample carries over from one segment to the next, so each segment's first chord
    // starts at the end of the previous segment.
    KS50::TVec2 previous = SampleAt(m_xSegments[0], m_ySegments[0], 0.0f);
    m_length = 0.0f;
    for (size_t q = 0; q < m_xSegments.size(); ++q) {
        float length = 0.0f;
        for (int32_t j = 1; j <= kSamplesPerSegment; ++j) {
            const float u = static_cast<float>(j) / kSamplesPerSegment;
            const KS50::TVec2 sample = SampleAt(m_xSegments[q], m_ySegments[q], u);
            length += sample.Sub(previous).Length();
            previous = sample;
        }
        m_segmentLengths.push_back(length);
        m_length += length;
    }
}

IntPoint NaturalCubicSpline::PointAtDistance(float d) const {
    if (m_points.empty()) return {};
    // A distance past the total length, or a curve with fewer than 3 points, gives the last
    // control point.
    if (m_xSegments.empty() || d > m_length) return m_points.back();
    if (d < 0.0f) return m_points.front();
    for (size_t i = 0; i < m_segmentLengths.size(); ++i) {
        d -= m_segmentLengths[i];
        // Example: with lengths 10 and 20 and d = 15, d becomes 5 and then −15. The 20 is added
        // back to give 5, so the curve is sampled at u = 5 / 20 = 0.25 of the second segment.
        if (d >= 0.0f) continue;
        d += m_segmentLengths[i];
        const KS50::TVec2 point = SampleAt(m_xSegments[i], m_ySegments[i], d / m_segmentLengths[i]);
        return {TruncateSaturated(point.x), TruncateSaturated(point.y)};
    }
    // A distance exactly equal to the total length leaves d at 0 after the last segment and ends
    // here.
    return m_points.back();
}
