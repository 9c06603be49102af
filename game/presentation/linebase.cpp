/*
 * Reads the "Points" text of four trajectory shapes and turns a parameter into a point on each.
 * LineBase::MoveTo turns t into a distance wrapped into the path length. A polyline or rectangle
 * finds the piece holding that distance from lengths computed when the shape is set; the ellipse
 * and curve ask their spline. Coordinates stay integers, with sums clamped or saturated.
 */
#include "linebase.h"

#include <cmath>

#include "engine/base/vector.h"
#include "engine/render/rect.h"
#include "game/support/numbers.h"
#include "game/support/stringhelpers.h"

namespace {

// The walk of the shapes: the index of the piece that d falls in, with d
// made the distance into it; -1 when d lies past every piece.
int FindPiece(const float* lengths, size_t count, float& d) {
    // With lengths {10, 20}, d of 15 gives piece 1 with d 5. A d equal to the total 30 falls past
    // every piece.
    for (size_t i = 0; i < count; ++i) {
        d -= lengths[i];
        if (d < 0.0f) {
            d += lengths[i];
            return static_cast<int>(i);
        }
    }
    return -1;
}

KS50::TVec2 Direction(const IntPoint& from, const IntPoint& to) {
    return KS50::TVec2(static_cast<float>(to.x) - from.x, static_cast<float>(to.y) - from.y)
        .Normalized();
}

float Distance(const IntPoint& from, const IntPoint& to) {
    return KS50::TVec2(static_cast<float>(to.x) - from.x, static_cast<float>(to.y) - from.y)
        .Length();
}

// "speed;closed;x1,y1,..." into its parts; false when parts are missing or a
// coordinate has no partner.
bool ParseSpeedClosedPoints(const std::string& text, float& speed, bool& closed,
                            std::vector<IntPoint>& points) {
    std::vector<std::string> parts, coordinates;
    // A wrong part or coordinate count returns before any output is written. closed is true only
    // when its field reads as 1. Example: "2;1;0,0,100,0" gives speed 2, closed, points (0,0) and
    // (100,0).
    if (SplitString(text.c_str(), ';', parts) < 3) return false;
    if (SplitString(parts[2].c_str(), ',', coordinates) % 2 != 0) return false;
    StrToFloatStrict(parts[0], speed);
    closed = ReadIntPrefix(parts[1].c_str()) == 1;
    for (size_t i = 0; i < coordinates.size(); i += 2)
        points.push_back(
            {ReadIntPrefix(coordinates[i].c_str()), ReadIntPrefix(coordinates[i + 1].c_str())});
    return true;
}

struct Box {
    float speed = 0.0f;
    int32_t centreX = 0, centreY = 0, width = 0, height = 0;
};

// "speed,cx,cy,w,h"; false when fields are missing.
bool ParseBox(const std::string& text, Box& box) {
    std::vector<std::string> parts;
    // Fewer than five fields leave the box untouched.
    if (SplitString(text.c_str(), ',', parts) < 5) return false;
    StrToFloatStrict(parts[0], box.speed);
    box.centreX = ReadIntPrefix(parts[1].c_str());
    box.centreY = ReadIntPrefix(parts[2].c_str());
    box.width = ReadIntPrefix(parts[3].c_str());
    box.height = ReadIntPrefix(parts[4].c_str());
    return true;
}

int32_t Offset(int32_t base, int32_t delta) {
    // The sum is formed in 64 bits, so it cannot overflow before it is clamped.
    return KS50::ClampedCoordinate(int64_t{base} + delta);
}

} // namespace

void LineBase::MoveTo(float newT) {
    t = newT;
    const float length = TotalLength();
    float d = 0.0f;
    // fmod keeps the sign of newT × length × speed, so a negative result is raised by one length.
    // With length 100 and speed 1, t of -0.25 gives 75 and t of 1.25 gives 25. A zero length
    // leaves d at 0.
    if (length > 0.0f) {
        d = std::fmod(newT * length * speed, length);
        if (d < 0.0f) d += length;
    }
    MoveToDistance(d);
}

bool LineLines::ParsePoints(const std::string& text) {
    std::vector<IntPoint> parsed;
    if (!ParseSpeedClosedPoints(text, speed, closed, parsed)) return false;
    // Parsed points are appended to any already there, and the lengths are recomputed over all of
    // them.
    points.insert(points.end(), parsed.begin(), parsed.end());
    RecomputeLengths();
    return true;
}

void LineLines::RecomputeLengths() {
    m_lengths.clear();
    m_total = 0.0f;
    // Fewer than two points give no segments and a total of 0, so MoveToDistance leaves x and y as
    // they were.
    if (points.size() < 2) return;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        m_lengths.push_back(Distance(points[i], points[i + 1]));
    // With two points the way back is a second segment of length 0.
    if (closed) m_lengths.push_back(points.size() > 2 ? Distance(points.back(), points[0]) : 0.0f);
    for (float length : m_lengths)
        m_total += length;
}

void LineLines::MoveToDistance(float d) {
    if (m_lengths.empty() || m_total == 0.0f) return;
    const int i = FindPiece(m_lengths.data(), m_lengths.size(), d);
    if (i < 0) return;
    const IntPoint& from = points[static_cast<size_t>(i)];
    // The modulo makes the closing segment run from the last point back to the first.
    const IntPoint& to = points[(static_cast<size_t>(i) + 1) % points.size()];
    const KS50::TVec2 step = Direction(from, to).Scale(d);
    x = TruncateSaturated(static_cast<float>(from.x) + step.x);
    y = TruncateSaturated(static_cast<float>(from.y) + step.y);
}

bool LineRect::ParsePoints(const std::string& text) {
    Box box;
    if (!ParseBox(text, box)) return false;
    speed = box.speed;
    SetRect(box.centreX, box.centreY, box.width, box.height);
    return true;
}

void LineRect::SetRect(int32_t centreX, int32_t centreY, int32_t width, int32_t height) {
    // Corners go (−,−), (+,−), (+,+), (−,+) from the centre, and MoveToDistance walks the sides in
    // that order.
    const int32_t halfW = width / 2, halfH = height / 2;
    m_corners[0] = {Offset(centreX, -halfW), Offset(centreY, -halfH)};
    m_corners[1] = {Offset(centreX, halfW), Offset(centreY, -halfH)};
    m_corners[2] = {Offset(centreX, halfW), Offset(centreY, halfH)};
    m_corners[3] = {Offset(centreX, -halfW), Offset(centreY, halfH)};
    m_sides[0] = m_sides[2] = static_cast<float>(width);
    m_sides[1] = m_sides[3] = static_cast<float>(height);
    // Summed in 64 bits so large sides cannot overflow before the conversion.
    m_total = static_cast<float>(2 * int64_t{width} + 2 * int64_t{height});
}

void LineRect::MoveToDistance(float d) {
    if (m_total == 0.0f) return;
    const int i = FindPiece(m_sides, 4, d);
    if (i < 0) return;
    const IntPoint& from = m_corners[i];
    const KS50::TVec2 step = Direction(from, m_corners[(i + 1) % 4]).Scale(d);
    // The step is truncated and added through Offset, so the sum is clamped rather than
    // overflowing.
    x = Offset(from.x, TruncateSaturated(step.x));
    y = Offset(from.y, TruncateSaturated(step.y));
}

bool LineEllipse::ParsePoints(const std::string& text) {
    Box box;
    if (!ParseBox(text, box)) return false;
    speed = box.speed;
    SetEllipse(box.centreX, box.centreY, box.width, box.height);
    return true;
}

void LineEllipse::SetEllipse(int32_t centreX, int32_t centreY, int32_t width, int32_t height) {
    const int32_t halfW = width / 2, halfH = height / 2;
    const IntPoint points[4] = {{Offset(centreX, -halfW), centreY},
                                {centreX, Offset(centreY, -halfH)},
                                {Offset(centreX, halfW), centreY},
                                {centreX, Offset(centreY, halfH)}};
    // The spline is cleared and rebuilt through the four points, so calling SetEllipse again
    // replaces the shape.
    spline.closed = true;
    spline.Clear();
    spline.AddPoints(points);
}

void LineEllipse::MoveToDistance(float d) {
    const IntPoint point = spline.PointAtDistance(d);
    x = point.x;
    y = point.y;
}

bool LineCurve::ParsePoints(const std::string& text) {
    std::vector<IntPoint> parsed;
    bool closed = false;
    if (!ParseSpeedClosedPoints(text, speed, closed, parsed)) return false;
    // Unlike the polyline, the closed flag is kept only on the spline.
    spline.closed = closed;
    spline.AddPoints(parsed);
    return true;
}

void LineCurve::MoveToDistance(float d) {
    const IntPoint point = spline.PointAtDistance(d);
    x = point.x;
    y = point.y;
}
