#pragma once
// Trajectory shapes of the particle systems: paths that carry emitters in
// step with their cycle. The system moves a shape to a parameter t from 0 to
// 1 and takes its integer point.

#include <cstdint>
#include <string>
#include <vector>

#include "game/presentation/naturalcubicspline.h"

class LineBase {
public:
    virtual ~LineBase() = default;

    // Reads the "Points" text of the kind; false when the text lacks fields
    // or has an odd number of coordinates, and then the shape is not used.
    virtual bool ParsePoints(const std::string& text) = 0;
    // d = t × length × speed, wrapped into the length (backwards for a
    // negative speed); the point at d becomes the current point.
    void MoveTo(float t);

    int32_t x = -1, y = -1;
    float speed = 1.0f;
    float t = -1.0f;

protected:
    virtual float TotalLength() const = 0;
    // Sets the point at distance d along the path; d is 0 when the length is.
    virtual void MoveToDistance(float d) = 0;
};

// A polyline, open or closed.
class LineLines : public LineBase {
public:
    // "speed;closed;x1,y1,x2,y2,...".
    bool ParsePoints(const std::string& text) override;

    bool closed = false;
    std::vector<IntPoint> points;

protected:
    float TotalLength() const override { return m_total; }
    void MoveToDistance(float d) override;

private:
    void RecomputeLengths();

    std::vector<float> m_lengths;
    float m_total = 0.0f;
};

// The outline of a rectangle, clockwise from the top-left corner.
class LineRect : public LineBase {
public:
    LineRect() { SetRect(400, 300, 200, 150); }
    // "speed,cx,cy,w,h".
    bool ParsePoints(const std::string& text) override;
    void SetRect(int32_t centreX, int32_t centreY, int32_t width, int32_t height);

protected:
    float TotalLength() const override { return m_total; }
    void MoveToDistance(float d) override;

private:
    IntPoint m_corners[4];
    float m_sides[4] = {};
    float m_total = 0.0f;
};

// A closed spline through the left, top, right and bottom points of an ellipse.
class LineEllipse : public LineBase {
public:
    LineEllipse() { SetEllipse(400, 300, 200, 150); }
    // "speed,cx,cy,w,h".
    bool ParsePoints(const std::string& text) override;
    void SetEllipse(int32_t centreX, int32_t centreY, int32_t width, int32_t height);

    NaturalCubicSpline spline;

protected:
    float TotalLength() const override { return spline.GetLength(); }
    void MoveToDistance(float d) override;
};

// An open spline through the listed points.
class LineCurve : public LineBase {
public:
    // "speed;closed;x1,y1,x2,y2,...".
    bool ParsePoints(const std::string& text) override;

    NaturalCubicSpline spline;

protected:
    float TotalLength() const override { return spline.GetLength(); }
    void MoveToDistance(float d) override;
};
