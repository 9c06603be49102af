#include <gtest/gtest.h>

#include <vector>

#include "platform/gpu/changedparts.h"
#include "platform/gpu/drawbounds.h"

namespace {

namespace gpu = platform::gpu;
using gpu::PixelCall;
using gpu::ScissorRect;
using Rects = std::vector<ScissorRect>;

constexpr ScissorRect kScreen{0, 0, 1024, 768};

// The background, a row of places, one that changes, the buttons over all.
std::vector<PixelCall> Frame(uint64_t changing, ScissorRect where) {
    return {{1, kScreen},
            {2, {10, 10, 110, 130}},
            {3, {200, 10, 300, 130}},
            {changing, where},
            {4, {0, 700, 1024, 768}}};
}

TEST(ChangedPartsTest, CallsTheSameFromBothEndsChangeNothing) {
    EXPECT_TRUE(gpu::ChangedParts(Frame(9, {0, 0, 5, 5}), Frame(9, {0, 0, 5, 5}), kScreen).empty());
    EXPECT_TRUE(gpu::ChangedParts({}, {}, kScreen).empty());
}

// Where a call was and where it is: between calls that stayed the same, the
// rest of the screen keeps its pixels.
TEST(ChangedPartsTest, ACallThatChangedChangesWhereItWasAndWhereItIs) {
    const Rects parts =
        gpu::ChangedParts(Frame(9, {400, 300, 500, 400}), Frame(10, {410, 300, 510, 400}), kScreen);
    EXPECT_EQ(parts, (Rects{{400, 300, 510, 400}}));
}

// Two calls changed far apart in frames of as many calls: the calls between
// them met every pixel in the same order, and change nothing.
TEST(ChangedPartsTest, CallsInStepChangeOnlyWhereTheyDiffer) {
    std::vector<PixelCall> last = Frame(9, {400, 300, 500, 400}), current = last;
    current[1] = {20, {12, 10, 112, 130}};
    current[4] = {21, {0, 700, 1024, 768}};
    EXPECT_EQ(gpu::ChangedParts(last, current, kScreen),
              (Rects{{10, 10, 112, 130}, {0, 700, 1024, 768}}));
    current.push_back({22, {600, 600, 601, 601}});
    bool covered = false;
    for (const ScissorRect& part : gpu::ChangedParts(last, current, kScreen))
        covered = covered ||
                  gpu::Intersection(part, {200, 10, 300, 130}) == ScissorRect{200, 10, 300, 130};
    EXPECT_TRUE(covered) << "out of step, every call from the first change on may differ";
}

TEST(ChangedPartsTest, CallsAddedOrTakenAwayChangeWhereTheyDraw) {
    std::vector<PixelCall> more = Frame(9, {0, 0, 5, 5});
    more.push_back({11, {600, 600, 650, 650}});
    EXPECT_EQ(gpu::ChangedParts(Frame(9, {0, 0, 5, 5}), more, kScreen),
              (Rects{{600, 600, 650, 650}}));
    EXPECT_EQ(gpu::ChangedParts(more, Frame(9, {0, 0, 5, 5}), kScreen),
              (Rects{{600, 600, 650, 650}}));
}

// Parts far apart stay apart; near ones are joined, and so are the cheapest
// to join past the few a frame may have. The parts never overlap, and cover
// every changed call.
TEST(ChangedPartsTest, PartsAreFewDisjointAndCoverEveryChange) {
    std::vector<PixelCall> last, current;
    for (int32_t i = 0; i < 9; ++i) {
        const ScissorRect where{i * 110, (i % 3) * 250, i * 110 + 40, (i % 3) * 250 + 40};
        last.push_back({uint64_t(100 + i), where});
        current.push_back({uint64_t(200 + i), where});
    }
    const Rects parts = gpu::ChangedParts(last, current, kScreen);
    ASSERT_GE(parts.size(), 1u);
    EXPECT_LE(parts.size(), 4u);
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(gpu::Intersect(parts[i], parts[j])) << i << " and " << j;
    for (const PixelCall& call : current) {
        bool covered = false;
        for (const ScissorRect& part : parts)
            covered = covered || gpu::Intersection(part, call.bounds) == call.bounds;
        EXPECT_TRUE(covered) << call.bounds.left << "," << call.bounds.top;
    }
    const Rects two = gpu::ChangedParts({{1, {0, 0, 10, 10}}, {2, {900, 700, 910, 710}}},
                                        {{3, {0, 0, 10, 10}}, {4, {900, 700, 910, 710}}}, kScreen);
    EXPECT_EQ(two.size(), 2u) << "two changes across the screen are two parts";
    const Rects near = gpu::ChangedParts({{1, {0, 0, 10, 10}}, {2, {20, 0, 30, 10}}},
                                         {{3, {0, 0, 10, 10}}, {4, {20, 0, 30, 10}}}, kScreen);
    EXPECT_EQ(near, (Rects{{0, 0, 30, 10}}));
}

TEST(ChangedPartsTest, PartsStayOnTheScreen) {
    EXPECT_EQ(gpu::ChangedParts({{1, {-50, -50, 20, 20}}}, {{2, {1000, 760, 1100, 900}}}, kScreen),
              (Rects{{0, 0, 20, 20}, {1000, 760, 1024, 768}}));
}

// ---- DrawBounds

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

gpu::DrawGeometry Screen() {
    gpu::DrawGeometry geometry;
    geometry.viewport = {0, 0, 1024, 768, 0.0f, 1.0f};
    return geometry;
}

TEST(DrawBoundsTest, PixelPositionsAreTakenAsTheyAreWithAMargin) {
    const ScreenVertex quad[] = {
        {100.5f, 200, 0, 1, 0, 0, 0}, {150, 200, 0, 1, 0, 1, 0}, {150, 260.2f, 0, 1, 0, 1, 1}};
    const ScissorRect bounds =
        gpu::DrawBounds(Screen(), gpu::FormatScreenTex, quad, 3, sizeof(ScreenVertex));
    EXPECT_EQ(bounds, (ScissorRect{98, 198, 152, 263}));
}

// Through an orthographic projection over the viewport, as the 2D batches
// draw: x from 0 to 1024 left to right, y from 0 to 768 downwards.
TEST(DrawBoundsTest, TransformedPositionsArePlacedByTheTransformsAndTheViewport) {
    gpu::DrawGeometry geometry = Screen();
    gpu::Matrix& projection = geometry.transforms[2];
    projection.m[0][0] = 2.0f / 1024;
    projection.m[1][1] = -2.0f / 768;
    projection.m[3][0] = -1.0f;
    projection.m[3][1] = 1.0f;
    geometry.transforms[0].m[3][0] = 10.0f; // the world moves it right
    const Vertex quad[] = {{100, 200, 0, 0, 0, 0}, {150, 260, 0, 0, 1, 1}};
    EXPECT_EQ(gpu::DrawBounds(geometry, gpu::FormatColorTex, quad, 2, sizeof(Vertex)),
              (ScissorRect{108, 198, 162, 262}));
    geometry.scissorOn = true;
    geometry.scissor = {0, 0, 130, 230};
    EXPECT_EQ(gpu::DrawBounds(geometry, gpu::FormatColorTex, quad, 2, sizeof(Vertex)),
              (ScissorRect{108, 198, 130, 230}))
        << "within the scissor while it is on";
}

TEST(DrawBoundsTest, WhatCannotBePlacedTouchesTheWholeViewport) {
    gpu::DrawGeometry geometry = Screen();
    geometry.viewport = {100, 50, 200, 100, 0.0f, 1.0f};
    const Vertex quad[] = {{0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 1, 1}};
    const ScissorRect viewport{100, 50, 300, 150};
    gpu::DrawGeometry behind = geometry;
    behind.transforms[2].m[3][3] = -1.0f; // every vertex behind the eye
    EXPECT_EQ(gpu::DrawBounds(behind, gpu::FormatColorTex, quad, 2, sizeof(Vertex)), viewport);
    gpu::DrawGeometry program = geometry;
    program.program = true;
    EXPECT_EQ(gpu::DrawBounds(program, gpu::FormatColorTex, quad, 2, sizeof(Vertex)), viewport);
    EXPECT_EQ(gpu::ClearBounds(geometry), viewport);
    EXPECT_TRUE(gpu::IsEmpty(gpu::DrawBounds(geometry, gpu::FormatColorTex, quad, 0, 24)));
}

} // namespace
