/*
 * Checks NaturalCubicSpline, which fits cubic segments through integer points and places points by
 * distance along them. CalcOpen and CalcClosed each fit one coordinate list into segments
 * evaluated from 0 to 1. An instance holds the points given to AddPoint together with its closed
 * flag, and answers GetLength, SegmentCount and PointAtDistance with integer points.
 */
#include "game/presentation/naturalcubicspline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

NaturalCubicSpline Spline(bool closed, const std::vector<IntPoint>& points) {
    NaturalCubicSpline spline;
    spline.closed = closed;
    for (const IntPoint& point : points)
        spline.AddPoint(point.x, point.y);
    return spline;
}

} // namespace

TEST(NaturalCubicSplineTest, FewerThanThreePointsHaveNoCurve) {
    EXPECT_TRUE(NaturalCubicSpline::CalcOpen(std::vector<int32_t>{1, 2}).empty());
    EXPECT_TRUE(NaturalCubicSpline::CalcClosed(std::vector<int32_t>{1, 2}).empty());

    NaturalCubicSpline empty;
    // An empty spline places every distance at (0, 0).
    EXPECT_EQ(empty.PointAtDistance(5.0f), (IntPoint{0, 0}));

    const NaturalCubicSpline two = Spline(false, {{10, 20}, {30, 40}});
    EXPECT_EQ(two.GetLength(), 0.0f);
    // Two points make no curve and have length 0, and every distance lands on the last point.
    for (float d : {-5.0f, 0.0f, 3.0f, 1000.0f})
        EXPECT_EQ(two.PointAtDistance(d), (IntPoint{30, 40})) << d;
}

TEST(NaturalCubicSplineTest, CollinearEvenPointsMakeAStraightLine) {
    const NaturalCubicSpline spline = Spline(false, {{0, 0}, {50, 0}, {100, 0}});
    EXPECT_EQ(spline.SegmentCount(), 2u);
    EXPECT_NEAR(spline.GetLength(), 100.0f, 1e-3f);
    // Positions are truncated, so 25.5 along the x axis gives 25.
    EXPECT_EQ(spline.PointAtDistance(25.5f), (IntPoint{25, 0}));
    EXPECT_EQ(spline.PointAtDistance(75.5f), (IntPoint{75, 0}));
}

TEST(NaturalCubicSplineTest, ClosedEllipsePassesItsFourPoints) {
    const std::vector<IntPoint> points = {{300, 300}, {400, 225}, {500, 300}, {400, 375}};
    const std::vector<int32_t> xs = {300, 400, 500, 400}, ys = {300, 225, 300, 375};
    const std::vector<CubicSegment> x = NaturalCubicSpline::CalcClosed(xs);
    const std::vector<CubicSegment> y = NaturalCubicSpline::CalcClosed(ys);
    ASSERT_EQ(x.size(), 4u);
    ASSERT_EQ(y.size(), 4u);
    // A closed fit over four points has four segments, the fourth running from the last point back
    // to the first.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(x[i].Eval(0.0f), static_cast<float>(points[i].x));
        EXPECT_FLOAT_EQ(y[i].Eval(0.0f), static_cast<float>(points[i].y));
        // Each segment ends where the next begins, the last one at the first point.
        EXPECT_NEAR(x[i].Eval(1.0f), static_cast<float>(points[(i + 1) % 4].x), 1e-3f);
        EXPECT_NEAR(y[i].Eval(1.0f), static_cast<float>(points[(i + 1) % 4].y), 1e-3f);
    }
    // Periodic: the slopes agree where the last segment meets the first.
    EXPECT_NEAR(x[3].b + 2 * x[3].c + 3 * x[3].d, x[0].b, 1e-3f);

    const NaturalCubicSpline spline = Spline(true, points);
    EXPECT_EQ(spline.SegmentCount(), 4u);
    // An ellipse of radii 100 and 75 is about 553.9 around.
    EXPECT_NEAR(spline.GetLength(), 553.9f, 15.0f);
    EXPECT_EQ(spline.PointAtDistance(0.0f), (IntPoint{300, 300}));
}

TEST(NaturalCubicSplineTest, DistancesBeyondTheEndsGiveTheEndPoints) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        const NaturalCubicSpline spline = Spline(closed, {{0, 0}, {100, 50}, {200, 0}, {300, 80}});
        // A distance below 0 gives the first point, and one past the length gives the last point
        // added, for a closed spline too rather than its start.
        EXPECT_EQ(spline.PointAtDistance(-0.5f), (IntPoint{0, 0}));
        EXPECT_EQ(spline.PointAtDistance(spline.GetLength() + 1.0f), (IntPoint{300, 80}));
    }
}

TEST(NaturalCubicSplineTest, ClearEmptiesTheCurve) {
    NaturalCubicSpline spline = Spline(false, {{0, 0}, {50, 0}, {100, 0}});
    // Clear drops the points and segments, so the spline answers like an empty one.
    spline.Clear();
    EXPECT_EQ(spline.GetLength(), 0.0f);
    EXPECT_EQ(spline.SegmentCount(), 0u);
    EXPECT_EQ(spline.PointAtDistance(1.0f), (IntPoint{0, 0}));
}
