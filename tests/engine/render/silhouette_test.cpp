// Silhouettes of a smooth cube (normals along the corners) seen from near a
// corner, on the recording renderer's transforms.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/render/silhouette.h"
#include "tests/engine/render/renderfixture.h"

namespace {

using namespace KS50;

// The eight corners, each with its direction as normal.
std::vector<TNormalVertex> Corners() {
    std::vector<TNormalVertex> corners;
    const float n = 1.0f / std::sqrt(3.0f);
    for (int i = 0; i < 8; ++i) {
        TNormalVertex v;
        v.x = i & 1 ? 1.0f : -1.0f, v.y = i & 2 ? 1.0f : -1.0f, v.z = i & 4 ? 1.0f : -1.0f;
        v.nx = v.x * n, v.ny = v.y * n, v.nz = v.z * n;
        corners.push_back(v);
    }
    return corners;
}

uint16_t Corner(int axis, int side, int a, int b) {
    int coords[3];
    coords[axis] = side;
    coords[(axis + 1) % 3] = a;
    coords[(axis + 2) % 3] = b;
    return static_cast<uint16_t>((coords[0] > 0) | (coords[1] > 0) << 1 | (coords[2] > 0) << 2);
}

// Each face split along the diagonal whose ends differ on both other axes.
std::vector<uint16_t> Faces() {
    std::vector<uint16_t> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (int side : {1, -1}) {
            const uint16_t d1 = Corner(axis, side, 1, -1), d2 = Corner(axis, side, -1, 1);
            for (uint16_t last : {Corner(axis, side, 1, 1), Corner(axis, side, -1, -1)})
                indices.insert(indices.end(), {d1, d2, last});
        }
    return indices;
}

class Silhouette : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        renderer->SetViewport(TRect{0, 0, 640, 480});
        // The camera at (4, 4, 4) looking at the centre.
        const TVec3 eye(4.0f, 4.0f, 4.0f);
        TVec3 forward = TVec3(0.0f, 0.0f, 0.0f) - eye;
        forward.Normalize();
        TVec3 right = Cross(TVec3(0.0f, 1.0f, 0.0f), forward);
        right.Normalize();
        const TVec3 up = Cross(forward, right);
        const TMat4 camera(TVec4(right, 0.0f), TVec4(up, 0.0f), TVec4(forward, 0.0f),
                           TVec4(eye, 1.0f));
        renderer->SetViewMatrix(camera.Inverse());
        const float near = 0.5f, far = 20.0f;
        renderer->SetProjectionMatrix(TMat4(1.5f, 0, 0, 0, 0, 2.0f, 0, 0, 0, 0, far / (far - near),
                                            1, 0, 0, -near * far / (far - near), 0));
    }
};

TEST_F(Silhouette, CubeFromACornerGivesAClosedHexagon) {
    const auto corners = Corners();
    const auto faces = Faces();
    TSilhouette silhouette(2.0f, TColor(1.0f, 0.0f, 0.0f, 1.0f));
    int32_t count = -1;
    const T2dVertex* strokes = silhouette.FindEdges(corners.data(), 8, faces.data(),
                                                    static_cast<int32_t>(faces.size()), count);
    ASSERT_NE(strokes, nullptr);
    ASSERT_EQ(count, 36); // six segments
    // Closed: each end point is the end of exactly two segments.
    std::map<std::pair<long, long>, int> ends;
    for (int32_t s = 0; s < count; s += 6) {
        for (int32_t k : {0, 2}) {
            const T2dVertex& a = strokes[s + (k == 0 ? 0 : 2)];
            const T2dVertex& b = strokes[s + (k == 0 ? 1 : 4)];
            // The middle of the two offset corners is the segment's end point.
            ++ends[{std::lround((a.x + b.x) * 50.0f), std::lround((a.y + b.y) * 50.0f)}];
        }
        // Half the line width to either side.
        const T2dVertex& a = strokes[s];
        const T2dVertex& b = strokes[s + 1];
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 2.0f, 1e-3f);
        EXPECT_EQ(strokes[s].color, TColor32(255, 0, 0, 255));
    }
    EXPECT_EQ(ends.size(), 6u);
    for (const auto& [point, uses] : ends)
        EXPECT_EQ(uses, 2);
}

TEST_F(Silhouette, NothingCrossesWhenAllFacesOneWay) {
    // One triangle wholly facing the camera, and an edge from 0 to below 0 crossing.
    std::vector<TNormalVertex> v(3);
    v[0].x = 1, v[1].y = 1, v[2].z = 1;
    for (auto& vertex : v)
        vertex.nx = vertex.ny = vertex.nz = 1.0f;
    TSilhouette silhouette(1.0f, TColor(1.0f, 1.0f, 1.0f, 1.0f));
    int32_t count = -1;
    silhouette.FindEdges(v.data(), 3, nullptr, 0, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(silhouette.FindEdges(nullptr, 0, nullptr, 0, count), nullptr);
}

TEST_F(Silhouette, GrowingKeepsVerticesAndEverySilhouetteHasItsColour) {
    const auto corners = Corners();
    const auto faces = Faces();
    std::vector<uint16_t> many;
    for (int copy = 0; copy < 10; ++copy)
        many.insert(many.end(), faces.begin(), faces.end());
    TSilhouette red(2.0f, TColor(1.0f, 0.0f, 0.0f, 1.0f));
    int32_t count = 0;
    const T2dVertex* one =
        red.FindEdges(corners.data(), 8, faces.data(), static_cast<int32_t>(faces.size()), count);
    const std::vector<T2dVertex> single(one, one + count);
    // 60 segments, 360 vertices: past the first 50, the first six unchanged.
    const T2dVertex* grown =
        red.FindEdges(corners.data(), 8, many.data(), static_cast<int32_t>(many.size()), count);
    ASSERT_EQ(count, 360);
    for (size_t i = 0; i < single.size(); ++i) {
        EXPECT_EQ(grown[i].x, single[i].x);
        EXPECT_EQ(grown[i].y, single[i].y);
    }
    // Another colour reuses the buffer: none of its vertices keeps red.
    TSilhouette blue(2.0f, TColor(0.0f, 0.0f, 1.0f, 1.0f));
    const T2dVertex* reused =
        blue.FindEdges(corners.data(), 8, faces.data(), static_cast<int32_t>(faces.size()), count);
    ASSERT_EQ(count, 36);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(reused[i].color, TColor32(0, 0, 255, 255)) << i;
}

} // namespace
