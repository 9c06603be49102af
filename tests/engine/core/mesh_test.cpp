// Meshes: normals generated where missing, the message round trip with its
// refusals, and drawing through the renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/assets/animation.h"
#include "engine/core/mesh.pb.h"
#include "engine/core/meshimpl.h"
#include "engine/core/messageconversions.h"
#include "engine/render/renderer.h"
#include "tests/engine/core/core3dfixture.h"
#include "tests/engine/core/meshtestdata.h"
#include "tests/engine/render/renderfixture.h"

namespace {

using namespace KS50;
using namespace core3d;

// The face (0,0,0) (1,0,0) (0,1,0) has the cross product (1,0,0)×(0,1,0) = (0,0,1), so kUp is its
// expected normal; kZero is what vertices outside any face keep.
const TVec3 kZero(0, 0, 0), kUp(0, 0, 1);

class Mesh : public Core3dTest {};

TEST_F(Mesh, SuppliedNormalsAreKeptAndOnlyMissingOnesAreGenerated) {
    // Triangle 0 1 2 in the z = 0 plane; vertex 3 belongs to no triangle.
    const auto mesh = NormalMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {0, 1, 2},
                                 kTriangleList, {TVec3(0, 2, 0)});
    // Only vertex 0 was given a normal, and generation leaves it untouched even though its length
    // is 2; vertex 3 lies in no face and keeps zero exactly.
    TNormalVertex* vertices = mesh->GetNormalVertices();
    ExpectNear(NormalOf(vertices[0]), TVec3(0, 2, 0), 0); // kept, not even normalised
    ExpectNear(NormalOf(vertices[1]), kUp);
    ExpectNear(NormalOf(vertices[2]), kUp);
    ExpectNear(NormalOf(vertices[3]), kZero, 0);
}

TEST_F(Mesh, LargerFacesWeighMore) {
    // Vertex 0 is shared by a face of normal (0, 0, 4) and one of (0, 1, 0).
    const auto mesh = NormalMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 0, 0}},
                                 {0, 1, 2, 0, 3, 4}, kTriangleList);
    // Cross products are summed before one normalisation, so the face of area 2 outweighs the one
    // of area 0.5 fourfold: (0,0,4)+(0,1,0) = (0,1,4), normalised to about (0, 0.243, 0.970).
    TVec3 expected(0, 1, 4);
    ExpectNear(NormalOf(mesh->GetNormalVertices()[0]), expected.Normalize());
}

TEST_F(Mesh, StripsAndFansKeepTheWindingOfTheirFirstFace) {
    // Read as listed, the strip's second face 1 2 3 gives (−1,1,0)×(0,1,0) = (0,0,−1), so all four
    // vertices come out as +z only if odd strip faces are taken with reversed winding; the fan's
    // faces 0 1 2 and 0 2 3 both point up as listed.
    const std::vector<TPoint> square = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<TPoint> fan = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const TMeshImplRef meshes[] = {NormalMesh(square, {0, 1, 2, 3}, kTriangleStrip),
                                   NormalMesh(fan, {0, 1, 2, 3}, kTriangleFan)};
    for (const TMeshImplRef& mesh : meshes)
        for (int i = 0; i < 4; ++i)
            ExpectNear(NormalOf(mesh->GetNormalVertices()[i]), kUp);
}

TEST_F(Mesh, LinesPointsAndShortIndexListsGetNoNormals) {
    const std::vector<TPoint> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        int32_t type;
        std::vector<uint16_t> indices;
    };
    // Point and line lists get no normals, nor do a triangle list with only two indices or an
    // empty strip; every normal must stay exactly zero.
    const Case cases[] = {{kPointList, {0, 1, 2}},
                          {kLineList, {0, 1, 1, 2}},
                          {kLineStrip, {0, 1, 2}},
                          {kTriangleList, {0, 1}},
                          {kTriangleStrip, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto mesh = NormalMesh(points, c.indices, c.type);
        for (int i = 0; i < 3; ++i)
            ExpectNear(NormalOf(mesh->GetNormalVertices()[i]), kZero, 0);
    }
}

// The message carries positions, uvs (0,1) (0.5,1) (1,1) and colors 0x80102030 plus the vertex
// number, but no normals, so a mesh built from it has to generate them.
KsProtoBuf::Mesh TriangleMessage(KsProtoBuf::VertexType type) {
    KsProtoBuf::Mesh message;
    message.set_name("body");
    message.set_vertex_type(type);
    message.set_primitive_type(KsProtoBuf::PRIMITIVE_TRIANGLE_STRIP);
    const float corners[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        KsProtoBuf::Vertex* vertex = message.add_vertices();
        ToMessage(TVec3(corners[i][0], corners[i][1], corners[i][2]), *vertex->mutable_position());
        ToMessage(TVec2(0.5f * i, 1), *vertex->mutable_uv());
        ToMessage(TColor32(0x80102030u + i), *vertex->mutable_color());
        // Indices run 2 1 0, so the face is (0,1,0) (1,0,0) (0,0,0): (1,−1,0)×(0,−1,0) = (0,0,−1),
        // the normal the next test expects.
        message.add_indices(2 - i);
    }
    return message;
}

TEST_F(Mesh, BuiltFromAMessageItIsCachedUnderTheMemberName) {
    const TMeshImplRef mesh =
        TMeshImpl::CreateFromMessage("models/hero", TriangleMessage(KsProtoBuf::VERTEX_NORMAL_UV));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetName(), KString("body"));
    EXPECT_EQ(mesh->GetPrimitiveType(), kTriangleStrip);
    EXPECT_EQ(mesh->GetLoadState(), kAssetLoaded);
    // The cache key is the asset name followed by the message's name in angle brackets.
    EXPECT_EQ(manager->Find("models/hero<body>"), mesh);
    ASSERT_EQ(mesh->GetIndexCount(), 3);
    EXPECT_EQ(mesh->GetIndices()[0], 2);
    // A vertex without a normal gets one.
    ExpectNear(NormalOf(mesh->GetNormalVertices()[0]), TVec3(0, 0, -1));
    // Vertex 2's u is 0.5 × 2.
    EXPECT_EQ(mesh->GetNormalVertices()[2].u, 1.0f);
    EXPECT_FALSE(mesh->GetColorVertices());
}

TEST_F(Mesh, BothVertexKindsSaveEveryVertexAndReadBackAlike) {
    for (auto type : {KsProtoBuf::VERTEX_NORMAL_UV, KsProtoBuf::VERTEX_COLOR_UV}) {
        SCOPED_TRACE(type);
        const TMeshImplRef mesh = TMeshImpl::CreateFromMessage("m", TriangleMessage(type));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->GetVertexCount(), 3);
        KsProtoBuf::Mesh saved;
        mesh->SaveToMessage(saved);
        ASSERT_TRUE(saved.IsInitialized());
        EXPECT_EQ(saved.vertex_type(), type);
        EXPECT_EQ(saved.primitive_type(), KsProtoBuf::PRIMITIVE_TRIANGLE_STRIP);
        ASSERT_EQ(saved.vertices_size(), 3);
        EXPECT_EQ(saved.indices_size(), 3);
        const TMeshImplRef again = TMeshImpl::CreateFromMessage("m", saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GetVertexCount(), 3);
        // A color mesh keeps colors and positions but has no normal vertices; a normal mesh must
        // come back byte for byte equal, generated normals included.
        if (type == KsProtoBuf::VERTEX_COLOR_UV) {
            EXPECT_FALSE(again->GetNormalVertices());
            EXPECT_EQ(again->GetColorVertices()[1].color, TColor32(0x80102031u));
            EXPECT_EQ(again->GetColorVertices()[2].x, 0.0f);
            EXPECT_EQ(again->GetColorVertices()[2].y, 1.0f);
        } else {
            EXPECT_EQ(std::memcmp(again->GetNormalVertices(), mesh->GetNormalVertices(),
                                  3 * sizeof(TNormalVertex)),
                      0);
        }
    }
}

TEST_F(Mesh, MessagesThatGiveNoMeshAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(KsProtoBuf::Mesh&);
        const char* logLine; // null: nothing logged
    };
    // Index 70000 does not fit in 16 bits, and the log reports it as 70000, not cut short.
    const Case cases[] = {
        {"no vertices", [](KsProtoBuf::Mesh& m) { m.clear_vertices(); }, nullptr},
        {"vertex type 3",
         [](KsProtoBuf::Mesh& m) { m.set_vertex_type(KsProtoBuf::VERTEX_UNSUPPORTED_3); },
         "TMeshImpl : Attempt to create a mesh with unknown vertex type 3"},
        {"index 70000", [](KsProtoBuf::Mesh& m) { m.set_indices(1, 70000); },
         "mesh body has index 70000, past its 3 vertices"},
        {"index past the vertices", [](KsProtoBuf::Mesh& m) { m.add_indices(3); },
         "mesh body has index 3, past its 3 vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KsProtoBuf::Mesh message = TriangleMessage(KsProtoBuf::VERTEX_NORMAL_UV);
        c.spoil(message);
        EXPECT_FALSE(TMeshImpl::CreateFromMessage("m", message));
        if (c.logLine) {
            EXPECT_EQ(CountInLog(c.logLine), 1);
        }
    }
    // Refused messages leave nothing cached under the name they would have had.
    EXPECT_FALSE(manager->Find("m<body>"));
    EXPECT_EQ(CountInLog("TMeshImpl"), 3);
}

TEST_F(Mesh, IdentitiesAskTheTargetBeyondTheirOwn) {
    const auto mesh = NormalMesh({{0, 0, 0}}, {}, kTriangleList);
    EXPECT_STREQ(mesh->GetClassName(), "TMesh");
    EXPECT_TRUE(mesh->IsA(TMesh::ClassId()));
    EXPECT_TRUE(mesh->IsA(TAsset::ClassId()));
    EXPECT_FALSE(mesh->IsA(TAnimation::ClassId()));
    EXPECT_FALSE(mesh->GetTarget());
    EXPECT_TRUE(mesh->DoLoad());
    // With no indices, GetIndices gives null rather than an empty array.
    EXPECT_FALSE(mesh->GetIndices());
}

class MeshDraw : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        TRendererImpl::SetScreenSize(64, 64);
        renderer->SetOption("initcache", "1");
        renderer->SetOption("width", "64");
        renderer->SetOption("height", "64");
        device.Forget();
    }

    // Draws the mesh in 3D with a plain effect; what it answered.
    bool DrawIn3d(TMesh& mesh) {
        EXPECT_TRUE(renderer->BeginDraw());
        EXPECT_TRUE(renderer->Begin3d());
        renderer->SetEffect(std::make_shared<TEffect>());
        // The answer is kept while the frame is closed, so End3d and EndDraw run even when Draw
        // refuses.
        const bool drawn = mesh.Draw();
        renderer->End3d();
        renderer->EndDraw(true);
        return drawn;
    }
};

TEST_F(MeshDraw, TheVerticesAndIndicesGoToTheDeviceAsTheyAre) {
    const auto mesh = NormalMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {2, 1, 0}, kTriangleList);
    EXPECT_TRUE(DrawIn3d(*mesh));
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& draw = device.draws[0];
    EXPECT_EQ(draw.indices, (std::vector<uint16_t>{2, 1, 0}));
    // The recorded vertex bytes may run longer than the three vertices, so only the first three
    // are compared.
    ASSERT_GE(draw.vertices.size(), 3 * sizeof(TNormalVertex));
    EXPECT_EQ(
        std::memcmp(draw.vertices.data(), mesh->GetNormalVertices(), 3 * sizeof(TNormalVertex)), 0);
}

TEST_F(MeshDraw, AMeshWithoutIndicesDrawsNothing) {
    const auto mesh = NormalMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, kTriangleList);
    // Without indices Draw answers false and the device receives no draw at all.
    EXPECT_FALSE(DrawIn3d(*mesh));
    EXPECT_TRUE(device.draws.empty());
}

} // namespace
