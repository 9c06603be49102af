/*
 * Checks how BuildQuadVertices turns corners, a texture rectangle, an alpha and a colour into four
 * T2dVertex values, and how its transformed variant rewrites the corners. Also covers how
 * TDrawParams fills its transform and how TVertexArray takes its kind from the vertex type.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/drawparams.h"
#include "engine/render/quadvertices.h"
#include "engine/render/vertexarray.h"

namespace {

using namespace KS50;

// kUv holds the top-left and bottom-right texture coordinates.
const TVec2 kCorners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
const TVec2 kUv[2] = {{0.25f, 0.5f}, {0.75f, 1.0f}};

TEST(QuadVertices, AlphaIsTruncatedThenClamped) {
    const struct {
        float alpha;
        uint8_t expected;
    } cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.999f, 254}, {1.0f, 255}, {0.0f, 0}, {0.5f, 127}};
    // Alpha x 255 is truncated: 0.999 gives 254.7, so 254, and 0.5 gives 127; 1.5 and -0.2 end at
    // 255 and 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        T2dVertex out[4];
        BuildQuadVertices(out, kCorners, kUv, c.alpha, TColor(1, 1, 1, 1));
        for (const T2dVertex& v : out)
            EXPECT_EQ(v.color.GetAlpha(), c.expected);
    }
}

TEST(QuadVertices, ColourChannelsKeepTheirLowBitsAndTheFourthIsIgnored) {
    // The fourth colour value has no effect: alpha 1.0 gives 255, and 0.5 x 255 = 127.5 truncates
    // to 127.
    T2dVertex out[4];
    BuildQuadVertices(out, kCorners, kUv, 1.0f, TColor(1.0f, 0.5f, 2.0f, 0.0f));
    // 2.0 * 255 = 510, whose low eight bits are 254: channels are not clamped.
    EXPECT_EQ(out[0].color, TColor32(255, 127, 254, 255));
}

TEST(QuadVertices, CornersRunClockwiseFromTheTopLeftTexel) {
    T2dVertex out[4];
    BuildQuadVertices(out, kCorners, kUv, 1.0f, TColor(1, 1, 1, 1));
    // Corner 1 takes the right u with the top v; z is 0.1 for every corner.
    const float expected[4][4] = {
        {0, 0, 0.25f, 0.5f}, {10, 0, 0.75f, 0.5f}, {10, 20, 0.75f, 1.0f}, {0, 20, 0.25f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].x, expected[i][0]);
        EXPECT_EQ(out[i].y, expected[i][1]);
        EXPECT_EQ(out[i].z, 0.1f);
        EXPECT_EQ(out[i].u, expected[i][2]);
        EXPECT_EQ(out[i].v, expected[i][3]);
    }
}

TEST(QuadVertices, TransformedQuadUpdatesTheCornersAndAddsTheOrigin) {
    TVec2 corners[4] = {kCorners[0], kCorners[1], kCorners[2], kCorners[3]};
    TMat3 transform;
    // Corner 2 at (10, 20) becomes (25, 46) and is written back into corners; the output adds the
    // origin (100, 200), giving (125, 246).
    transform.Scale(2.0f);
    transform[2] = TVec3(5, 6, 1);
    T2dVertex out[4];
    BuildTransformedQuadVertices(TVec2(100, 200), out, corners, kUv, transform, 1.0f,
                                 TColor(1, 1, 1, 1));
    EXPECT_EQ(corners[2].x, 25.0f);
    EXPECT_EQ(corners[2].y, 46.0f);
    EXPECT_EQ(out[2].x, 125.0f);
    EXPECT_EQ(out[2].y, 246.0f);
}

TEST(DrawParams, ScaleAndPositionFillTheTransform) {
    // Scale 1 leaves the identity with the position in the third row; scale 2 puts 2 on the
    // diagonal.
    const TDrawParams unscaled(TVec2(3, 4), 0.5f, 1.0f, TDrawParams::kMirrorX);
    EXPECT_EQ(unscaled.transform[0], TVec3(1, 0, 0));
    EXPECT_EQ(unscaled.transform[1], TVec3(0, 1, 0));
    EXPECT_EQ(unscaled.transform[2], TVec3(3, 4, 1));
    EXPECT_EQ(unscaled.alpha, 0.5f);
    EXPECT_EQ(unscaled.flags, TDrawParams::kMirrorX);
    EXPECT_EQ(unscaled.blendMode, kBlendKeep);
    EXPECT_EQ(unscaled.fourth, 1.0f);
    const TDrawParams scaled(TVec2(3, 4), 1.0f, 2.0f, 0);
    EXPECT_EQ(scaled.transform[0], TVec3(2, 0, 0));
    EXPECT_EQ(scaled.transform[1], TVec3(0, 2, 0));
    EXPECT_EQ(scaled.transform[2], TVec3(3, 4, 1));
}

TEST(VertexArray, KindsFollowTheLayoutAndTheVerticesStayTheCallers) {
    TNormalVertex normals[2];
    TScreenVertex screen[3];
    T2dVertex sprites[4];
    sprites[3].u = 0.5f;
    {
        const TVertexArray array(sprites, 4);
        EXPECT_EQ(array.GetKind(), TVertexArray::k2d);
        EXPECT_EQ(array.GetData(), sprites);
        // A copy given another vertex pointer keeps the kind and count but uses the new data.
        const TVertexArray copy(array, screen);
        EXPECT_EQ(copy.GetKind(), TVertexArray::k2d);
        EXPECT_EQ(copy.GetCount(), 4);
        EXPECT_EQ(copy.GetData(), screen);
    }
    // Once the arrays are gone, the caller's vertex still holds the value set before.
    EXPECT_EQ(sprites[3].u, 0.5f);
    EXPECT_EQ(TVertexArray(normals, 2).GetKind(), TVertexArray::kNormal);
    EXPECT_EQ(TVertexArray(screen, 3).GetKind(), TVertexArray::kScreen);
    TColorVertex colored[1];
    TVertexArray array(colored, 1);
    EXPECT_EQ(array.GetKind(), TVertexArray::kColor);
    array.SetCount(0);
    EXPECT_EQ(array.GetCount(), 0);
}

} // namespace
