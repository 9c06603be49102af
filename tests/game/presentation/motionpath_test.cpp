// Arc paths, movers along them and straight-line movers.

#include "game/presentation/motionpath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/presentation/linemove.h"
#include "game/presentation/moveobj.h"

TEST(MakeArcPathTest, MiddlePointPushedSidewaysAndTruncated) {
    const struct {
        int32_t x0, y0, x1, y1;
        float bulge;
        int32_t midX, midY;
    } cases[] = {
        {0, 0, 300, 0, 100.0f, 150, 100},
        {300, 0, 0, 0, 100.0f, 150, -100}, // the opposite way bends to the other side
        {0, 0, 0, 300, 50.0f, -50, 150},
        {0, 0, 3, 4, 2.5f, 0, 3}, // (-0.5, 3.5) truncated toward zero
        {10, 20, 10, 20, 40.0f, 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
        const std::unique_ptr<MotionPath> path = MakeArcPath(c.x0, c.y0, c.x1, c.y1, c.bulge);
        ASSERT_EQ(path->count, 3);
        ASSERT_EQ(path->points.size(), 3u);
        EXPECT_TRUE(path->name.empty());
        EXPECT_EQ(path->points[0].x, c.x0);
        EXPECT_EQ(path->points[0].y, c.y0);
        EXPECT_EQ(path->points[1].x, c.midX);
        EXPECT_EQ(path->points[1].y, c.midY);
        EXPECT_EQ(path->points[2].x, c.x1);
        EXPECT_EQ(path->points[2].y, c.y1);
        // Each point holds the length of the piece that starts there, and the path length is their
        // sum.
        EXPECT_FLOAT_EQ(path->length, path->points[0].length + path->points[1].length);
    }
}

TEST(MakeArcPathTest, LengthsFollowTheCurve) {
    const std::unique_ptr<MotionPath> straight = MakeArcPath(100, 100, 400, 500, 0.0f);
    EXPECT_NEAR(straight->length, 500.0f, 0.5f);
    EXPECT_NEAR(straight->points[0].length, 250.0f, 0.25f);

    const std::unique_ptr<MotionPath> arc = MakeArcPath(0, 0, 300, 0, 100.0f);
    // A bulge of 100 makes the arc clearly longer than its chord but shorter than the chord plus
    // twice the bulge, and the symmetric arc splits evenly between its halves.
    EXPECT_GT(arc->length, 300.0f * 1.05f);
    EXPECT_LT(arc->length, 300.0f + 2 * 100.0f);
    EXPECT_NEAR(arc->points[0].length, arc->points[1].length, 0.01f);

    const std::unique_ptr<MotionPath> none = MakeArcPath(7, 7, 7, 7, 12.0f);
    EXPECT_EQ(none->length, 0.0f);
}

namespace {

// Updates until arrival; the number of the update that arrived, or 0.
int32_t UpdatesToArrive(MoveObj_t& mover, float dt, int32_t limit) {
    for (int32_t n = 1; n <= limit; ++n) {
        EXPECT_TRUE(mover.IsMoving());
        // Every update before arrival must still report moving, and the arriving update must leave
        // the mover stopped.
        if (mover.Update(dt)) {
            EXPECT_FALSE(mover.IsMoving());
            return n;
        }
    }
    return 0;
}

} // namespace

TEST(MoveObjTest, ArrivesOnTheFirstUpdatePastThePathLength) {
    const std::unique_ptr<MotionPath> path = MakeArcPath(0, 0, 200, 0, 60.0f);
    // With speed set as a multiple of the length, arrival needs elapsed time strictly past 1 /
    // factor. At factor 1 with dt 0.5, the second update reaches 1.0 exactly and only the third
    // passes it. At 0.8 with dt 0.1, the thirteenth step is the first past 1.25 s.
    const struct {
        float speedFactor, dt;
        int32_t arrivalUpdate;
    } cases[] = {
        {1.0f, 0.5f, 3},    // 1.0 s covers exactly the length: not yet past it
        {2.0f, 0.125f, 5},  // 0.5 s flight, the swap's speed
        {2.0f, 0.016f, 32}, // 0.496 s, then 0.512 s
        {0.8f, 0.1f, 13},   // 1.25 s strike, the lightning's speed
        {0.8f, 0.016f, 79}, // 1.248 s, then 1.264 s
        {100.0f, 1.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speedFactor << " x length, dt " << c.dt);
        MoveObj_t mover(path.get(), c.speedFactor * path->length);
        EXPECT_EQ(UpdatesToArrive(mover, c.dt, 200), c.arrivalUpdate);
        EXPECT_NEAR(mover.x, 200.0f, 1e-3f);
        EXPECT_NEAR(mover.y, 0.0f, 1e-3f);
        // Updating after arrival keeps the mover on the end point.
        mover.Update(c.dt);
        EXPECT_TRUE(mover.IsArrived());
        EXPECT_NEAR(mover.x, 200.0f, 1e-3f);
    }
}

TEST(MoveObjTest, HalfTheTimeReachesTheMiddleOfASymmetricArc) {
    const std::unique_ptr<MotionPath> path = MakeArcPath(0, 0, 300, 0, 100.0f);
    // Twice the length per second covers half the path in 0.25 s, which is the top of the
    // symmetric arc.
    MoveObj_t mover(path.get(), 2.0f * path->length);
    EXPECT_EQ(mover.x, 0.0f);
    EXPECT_EQ(mover.y, 0.0f);
    EXPECT_FALSE(mover.Update(0.25f));
    EXPECT_NEAR(mover.x, 150.0f, 1.0f);
    EXPECT_NEAR(mover.y, 100.0f, 1.0f);

    // Reset puts the mover back on the first point with no elapsed time and sets it moving again.
    mover.Reset();
    EXPECT_EQ(mover.x, 0.0f);
    EXPECT_EQ(mover.elapsed, 0.0f);
    EXPECT_TRUE(mover.IsMoving());
    mover.Update(0.1f);
    EXPECT_GT(mover.x, 0.0f);
    EXPECT_GT(mover.y, 0.0f);
}

TEST(MoveObjTest, PathOfLengthZeroArrivesAtOnceOnItsFirstPoint) {
    const std::unique_ptr<MotionPath> path = MakeArcPath(40, 60, 40, 60, 0.0f);
    // The speed here is 2 x 0 = 0, yet the first update arrives, and so does a later one at speed
    // 50; both stay on the path's only position.
    MoveObj_t mover(path.get(), 2.0f * path->length);
    EXPECT_TRUE(mover.Update(0.016f));
    EXPECT_EQ(mover.x, 40.0f);
    EXPECT_EQ(mover.y, 60.0f);
    mover.speed = 50.0f;
    EXPECT_TRUE(mover.Update(0.016f));
    EXPECT_EQ(mover.x, 40.0f);
    EXPECT_EQ(mover.y, 60.0f);
}

TEST(LineMoveTest, UpdateBeforeAnyStartLeavesThePoint) {
    LineMove_t line;
    // Before any Start, Update returns false and leaves the position alone; SetPosition moves the
    // point without starting a move.
    EXPECT_FALSE(line.Update(0.5f));
    EXPECT_EQ(line.x, 0.0f);
    line.SetPosition(5, 6);
    EXPECT_FALSE(line.Update(0.5f));
    EXPECT_EQ(line.x, 5.0f);
    EXPECT_EQ(line.y, 6.0f);
    EXPECT_FALSE(line.arrived);
}

TEST(LineMoveTest, OnlyTheArrivingUpdateAnswersTrue) {
    LineMove_t line;
    // With a last argument of 1.0, four updates of 0.25 reach the end, a quarter of the way each,
    // and y stays at half of x.
    line.Start(0, 0, 100, 50, 1.0f);
    EXPECT_EQ(line.x, 0.0f);
    const float expectedX[] = {25.0f, 50.0f, 75.0f, 100.0f};
    for (int32_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        // Only the fourth update returns true.
        EXPECT_EQ(line.Update(0.25f), n == 3);
        EXPECT_FLOAT_EQ(line.x, expectedX[n]);
        EXPECT_FLOAT_EQ(line.y, expectedX[n] / 2);
    }
    EXPECT_FALSE(line.Update(0.25f));
    EXPECT_TRUE(line.arrived);
    EXPECT_FALSE(line.moving);
    EXPECT_EQ(line.x, 100.0f);

    // StartF with a last argument of 0 arrives on the first update, exactly on the target.
    line.StartF(1.5f, 2.5f, -1.5f, 0.0f, 0.0f);
    EXPECT_TRUE(line.Update(0.016f));
    EXPECT_EQ(line.x, -1.5f);
}
