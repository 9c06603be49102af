/*
 * Checks the LineBase shapes, which parse point text into a path and place an integer x and y at a
 * fraction t along it. LineRect, LineLines, LineCurve and LineEllipse each read their own text in
 * ParsePoints, and MoveTo then stores t and the position. ExpectMoves runs a list of t values
 * through one shape and checks x, y and t after each one.
 */
#include "game/presentation/linebase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct MoveCase {
    float t;
    int32_t x, y;
};

void ExpectMoves(LineBase& line, std::initializer_list<MoveCase> cases) {
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        line.MoveTo(c.t);
        EXPECT_EQ(line.x, c.x);
        EXPECT_EQ(line.y, c.y);
        EXPECT_EQ(line.t, c.t);
    }
}

} // namespace

TEST(LineBaseTest, RectangleRunsClockwiseFromTheTopLeft) {
    LineRect rect;
    // After the leading 1, the fields give a centre (400, 300), a width of 200 and a height of
    // 150, so the box runs from (300, 225) to (500, 375).
    ASSERT_TRUE(rect.ParsePoints("1,400,300,200,150"));
    // 700 around: 175 along the top, 80 down the right side, a remainder of
    // exactly 0 after a side moves on to the next.
    ExpectMoves(rect, {{0.0f, 300, 225},
                       {0.25f, 475, 225},
                       {0.4f, 500, 305},
                       {0.5f, 500, 375},
                       {0.75f, 325, 375},
                       {0.9f, 300, 295},
                       {1.0f, 300, 225}});
}

TEST(LineBaseTest, PolylineOpenAndClosed) {
    LineLines open;
    // Fields are split by semicolons: the first sets speed, the second is the closed flag, then
    // come x,y pairs.
    ASSERT_TRUE(open.ParsePoints("1;0;0,0,100,0,100,100"));
    ExpectMoves(open, {{0.75f, 100, 50}, {0.25f, 50, 0}});

    LineLines closed;
    ASSERT_TRUE(closed.ParsePoints("1;1;0,0,100,0,100,100"));
    // 56.07 along the closing diagonal from (100, 100), truncated.
    ExpectMoves(closed, {{0.75f, 60, 60}});
}

TEST(LineBaseTest, SpeedRepeatsOrReversesThePath) {
    LineLines line;
    ASSERT_TRUE(line.ParsePoints("1;0;0,0,100,0"));
    line.speed = 2.0f;
    // The position follows the fractional part of t times speed. 0.75 x 2 = 1.5 wraps to 0.5, and
    // 0.5 x 2 = 1.0 wraps to the start. With speed -1, t 0.25 lands at 0.75 of the way.
    ExpectMoves(line, {{0.25f, 50, 0}, {0.75f, 50, 0}, {0.5f, 0, 0}});
    line.speed = -1.0f;
    ExpectMoves(line, {{0.25f, 75, 0}, {0.75f, 25, 0}});
}

TEST(LineBaseTest, PathsWithoutLengthKeepTheirPoint) {
    LineLines one;
    ASSERT_TRUE(one.ParsePoints("1;0;10,10"));
    // A single point, repeated points and a zero-size box have no length, and MoveTo reports -1,
    // -1 while still storing t.
    ExpectMoves(one, {{0.5f, -1, -1}});

    LineLines same;
    ASSERT_TRUE(same.ParsePoints("1;1;5,5,5,5,5,5"));
    ExpectMoves(same, {{0.3f, -1, -1}});

    LineRect flat;
    ASSERT_TRUE(flat.ParsePoints("1,10,10,0,0"));
    ExpectMoves(flat, {{0.3f, -1, -1}});

    // Spline kinds without a curve give their last point.
    LineCurve curve;
    ASSERT_TRUE(curve.ParsePoints("1;0;7,8,9,10"));
    ExpectMoves(curve, {{0.3f, 9, 10}});
    LineCurve none;
    // An unparsed curve has no points and lands on (0, 0).
    ExpectMoves(none, {{0.3f, 0, 0}});
}

TEST(LineBaseTest, TextWithMissingFieldsMakesNoShape) {
    // A point list needs all three fields, a non-empty closed flag and complete x,y pairs; a
    // failed parse leaves points empty.
    const char* const lists[] = {"", "1;0", "1;0;1,2,3", "1;;0,0,5,5"};
    for (const char* text : lists) {
        SCOPED_TRACE(text);
        LineLines lines;
        EXPECT_FALSE(lines.ParsePoints(text));
        EXPECT_TRUE(lines.points.empty());
        LineCurve curve;
        EXPECT_FALSE(curve.ParsePoints(text));
    }
    // Box shapes need all five comma fields, none of them empty.
    for (const char* text : {"", "1,400,300,200", "1,,400,300,200"}) {
        SCOPED_TRACE(text);
        LineRect rect;
        EXPECT_FALSE(rect.ParsePoints(text));
        LineEllipse ellipse;
        EXPECT_FALSE(ellipse.ParsePoints(text));
    }
}

TEST(LineBaseTest, EllipseAndCurveFollowTheirSplines) {
    LineEllipse ellipse;
    ASSERT_TRUE(ellipse.ParsePoints("1,400,300,200,150"));
    EXPECT_EQ(ellipse.spline.SegmentCount(), 4u);
    // The ellipse starts at the box's left middle point and passes close to the top middle a
    // quarter of the way round.
    ExpectMoves(ellipse, {{0.0f, 300, 300}});
    // A quarter of the way round is near the top point.
    ellipse.MoveTo(0.25f);
    EXPECT_NEAR(ellipse.x, 400, 3);
    EXPECT_NEAR(ellipse.y, 225, 3);

    LineCurve curve;
    ASSERT_TRUE(curve.ParsePoints("1;0;0,0,50,0,100,0"));
    // Along a straight curve 100 long, 0.255 gives 25.5, truncated to 25; with speed 0 every t
    // stays at the start.
    ExpectMoves(curve, {{0.255f, 25, 0}, {0.0f, 0, 0}});
    curve.speed = 0.0f;
    ExpectMoves(curve, {{0.7f, 0, 0}});
}

TEST(LineBaseTest, ExtremeNumbersStayInRange) {
    LineRect rect;
    ASSERT_TRUE(rect.ParsePoints("1,2147483647,-2147483648,99999999999,99999999999"));
    // 30 % round is on the right side, which stays at the largest x.
    rect.MoveTo(0.3f);
    // The right side lies beyond the int32 range and is held at INT32_MAX.
    EXPECT_EQ(rect.x, INT32_MAX);
    EXPECT_LT(rect.y, 0);
    LineLines lines;
    ASSERT_TRUE(lines.ParsePoints("1e;0;2147483647,0,-2147483648,0"));
    // A speed field of 1e is read as 0, so speed is set by hand before moving.
    EXPECT_EQ(lines.speed, 0.0f);
    lines.speed = 1.0f;
    lines.MoveTo(0.5f);
    // Halfway between INT32_MAX and INT32_MIN comes out as exactly 0.
    EXPECT_EQ(lines.x, 0);
    EXPECT_EQ(lines.y, 0);
}
