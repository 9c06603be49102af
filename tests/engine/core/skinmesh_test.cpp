// Skin meshes: vertices following up to four bones, influences read from
// Skin messages, refusals, and the posed vertices drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/messageconversions.h"
#include "engine/core/skeleton.h"
#include "engine/core/skin.pb.h"
#include "engine/core/skinmesh.h"
#include "tests/engine/core/core3dfixture.h"
#include "tests/engine/core/meshtestdata.h"
#include "tests/engine/render/renderfixture.h"

namespace {

using namespace KS50;
using namespace core3d;

constexpr uint16_t kNoBone = TVertexSkinData::kNoBone;

// Fills the first bones.size() slots pairwise and leaves the rest as the default record has them;
// both vectors are indexed by the same j, so callers pass at most four bones and at least as many
// weights.
TVertexSkinData Influences(std::vector<uint16_t> bones, std::vector<float> weights) {
    TVertexSkinData record;
    for (size_t j = 0; j < bones.size(); ++j) {
        record.boneIndices[j] = bones[j];
        record.weights[j] = weights[j];
    }
    return record;
}

// A column-convention turn of 90 degrees about y: x goes to -z, z to x.
TMat4 QuarterTurnAboutY() {
    // Under this turn the bind normal (0, 0, -1) becomes (-1, 0, 0), which the strip test expects
    // for the elbow column.
    return TMat4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1);
}

// "root" at the origin, "elbow" one unit along x; the elbow's rest may turn.
TSkeleton Arm(const TMat4& elbowTurn = TMat4(), const char* name = "arm") {
    // The elbow's parent index 0 makes root its parent; with the root at identity, the elbow's
    // posed matrix is its translation times the turn, so a point at the elbow's origin stays at
    // (1, 0, 0).
    return TSkeleton(name, {TBone("root", "root", -1, TMat4()),
                            TBone("elbow", "elbow", 0, Translation(1, 0, 0) * elbowTurn)});
}

// A strip of three columns of two vertices at x = 0, 1, 2, lying in z = 0:
// the first column follows the root, the last the elbow, the middle both.
TSkinMeshRef ArmStrip() {
    const auto bindPose =
        NormalMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                   {0, 1, 2, 3, 4, 5}, kTriangleStrip);
    const TVertexSkinData root = Influences({0}, {1}), elbow = Influences({1}, {1}),
                          both = Influences({0, 1}, {0.5f, 0.5f});
    // Inverse binds are identity for root and a move of -1 in x for elbow, so a vertex is first
    // taken relative to its bone's rest origin. Tracing vertex 4 at (2, 0, 0) under the turned
    // arm: the inverse bind gives (1, 0, 0), the turn sends x to -z giving (0, 0, -1), and the
    // elbow's translation gives (1, 0, -1).
    return std::make_shared<TSkinMesh>(
        "skin", bindPose, std::vector{root, root, both, both, elbow, elbow},
        std::vector{TMat4(), Translation(-1, 0, 0)}, std::vector<KString>{"root", "elbow"});
}

// One vertex at `point` with normal (0, 0, 2), two bones "a" and "b".
TSkinMeshRef OneVertex(const TVertexSkinData& skin, TPoint point = {1, 2, 3}) {
    // The normal is not unit length, which lets the tests see whether posing renormalises it.
    const auto bindPose = NormalMesh({point}, {0}, kPointList, {TVec3(0, 0, 2)});
    // Both inverse binds are identity, so each bone moves the vertex by exactly its skeleton
    // matrix.
    return std::make_shared<TSkinMesh>("one", bindPose, std::vector{skin},
                                       std::vector{TMat4(), TMat4()},
                                       std::vector<KString>{"a", "b"});
}

// "a" moved by (10, 0, 0), "b" by (0, 10, 0).
TSkeleton TwoBones() {
    return TSkeleton("two", {TBone("a", "a", -1, Translation(10, 0, 0)),
                             TBone("b", "b", -1, Translation(0, 10, 0))});
}

class SkinMesh : public Core3dTest {};

TEST_F(SkinMesh, ATwoBoneStripFollowsItsTurnedElbow) {
    const TSkinMeshRef skin = ArmStrip();
    skin->Update(Arm(QuarterTurnAboutY()));
    const TNormalVertex* posed = skin->GetNormalVertices();
    const float h = std::sqrt(0.5f);
    // The middle pair is the half-and-half average: both bones put (1, 0, 0) at (1, 0, 0), because
    // the elbow's inverse bind and translation cancel there. Their normals (0, 0, -1) and (-1, 0,
    // 0) average to (-0.5, 0, -0.5), which renormalises to (-h, 0, -h).
    const struct {
        TVec3 position, normal;
    } expected[] = {
        {{0, 0, 0}, {0, 0, -1}},  {{0, 1, 0}, {0, 0, -1}},  {{1, 0, 0}, {-h, 0, -h}},
        {{1, 1, 0}, {-h, 0, -h}}, {{1, 0, -1}, {-1, 0, 0}}, {{1, 1, -1}, {-1, 0, 0}},
    };
    // Each u is expected to equal its index i, as the bind pose has it.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(PositionOf(posed[i]), expected[i].position);
        ExpectNear(NormalOf(posed[i]), expected[i].normal);
        EXPECT_EQ(posed[i].u, static_cast<float>(i)); // texture coordinates stay
    }
    // The bind pose itself is untouched.
    ExpectNear(PositionOf(skin->GetBindPose()->GetNormalVertices()[4]), TVec3(2, 0, 0), 0);
}

TEST_F(SkinMesh, IdentityBonesReproduceTheBindPoseWithNormalsRenormalised) {
    const TSkinMeshRef skin = OneVertex(Influences({0}, {1}));
    EXPECT_EQ(skin->GetNormalVertices()[0].nz, 2.0f); // the bind pose before any pose
    // Identity bones leave the position exactly as it was but still rescale the normal (0, 0, 2)
    // to length 1.
    skin->Update(TSkeleton("id", {TBone("a", "a", -1, TMat4()), TBone("b", "b", -1, TMat4())}));
    ExpectNear(PositionOf(skin->GetNormalVertices()[0]), TVec3(1, 2, 3), 0);
    ExpectNear(NormalOf(skin->GetNormalVertices()[0]), TVec3(0, 0, 1), 0);
}

TEST_F(SkinMesh, InfluencesEndAtTheFirstZeroWeightAndSkipMissingBones) {
    struct Case {
        const char* what;
        TVertexSkinData skin;
        TVec3 position;
        TVec3 normal;
    };
    // For point (1, 2, 3), bone 0 alone gives (11, 2, 3) and bone 1 alone gives (1, 12, 3). The
    // zero weight ends the first list, so its later 0.5 is ignored. A kNoBone or out-of-range
    // index is skipped but the list goes on, giving half of one bone. Weights are not rescaled, so
    // weight 2 doubles to (22, 4, 6). With no influence used, position and normal both stay zero.
    const Case cases[] = {
        {"weights 1, 0, 0.5", Influences({0, 1, 1}, {1, 0, 0.5f}), {11, 2, 3}, {0, 0, 1}},
        {"first weight 0", Influences({0, 1}, {0, 1}), {0, 0, 0}, {0, 0, 0}},
        {"no bone at weight 0.5",
         Influences({kNoBone, 1}, {0.5f, 0.5f}),
         {0.5f, 6, 1.5f},
         {0, 0, 1}},
        {"a bone past the records", Influences({7, 0}, {0.5f, 0.5f}), {5.5f, 1, 1.5f}, {0, 0, 1}},
        {"weights not summing to 1", Influences({0}, {2}), {22, 4, 6}, {0, 0, 1}},
        {"the default record", TVertexSkinData(), {0, 0, 0}, {0, 0, 0}},
    };
    const TSkeleton bones = TwoBones();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TSkinMeshRef skin = OneVertex(c.skin);
        skin->Update(bones);
        ExpectNear(PositionOf(skin->GetNormalVertices()[0]), c.position);
        ExpectNear(NormalOf(skin->GetNormalVertices()[0]), c.normal);
    }
}

TEST_F(SkinMesh, BonesAreFoundByNameOncePerSkeletonName) {
    // Skin bones are matched to skeleton bones by name, and the match is remembered per skeleton
    // name.
    const TSkinMeshRef skin = OneVertex(Influences({1}, {1}));
    // "b" is bone 1 here; a skeleton without "b" leaves the vertex at the origin.
    skin->Update(TwoBones());
    ExpectNear(PositionOf(skin->GetNormalVertices()[0]), TVec3(1, 12, 3));
    // A skeleton with a new name triggers a new lookup; "b" is absent, so the only influence is
    // skipped and the vertex falls to the origin.
    skin->Update(TSkeleton("other", {TBone("a", "a", -1, TMat4())}));
    ExpectNear(PositionOf(skin->GetNormalVertices()[0]), TVec3(0, 0, 0));
    // The same name again: the indices found first are used.
    skin->Update(TSkeleton("two", {TBone("b", "b", -1, Translation(0, 0, 5)),
                                   TBone("a", "a", -1, Translation(0, 0, 7))}));
    // The match kept for "two" still points at index 1, now "a" with (0, 0, 7): (1, 2, 3) + (0, 0,
    // 7) = (1, 2, 10), not the (0, 0, 5) of the bone actually named "b".
    ExpectNear(PositionOf(skin->GetNormalVertices()[0]), TVec3(1, 2, 10));
    // Too few bones for a cached index: the influence is skipped.
    skin->Update(TSkeleton("two", {TBone("b", "b", -1, TMat4())}));
    ExpectNear(PositionOf(skin->GetNormalVertices()[0]), TVec3(0, 0, 0));
}

TEST_F(SkinMesh, ColourVerticesMoveAndKeepTheirColour) {
    // With a colour-vertex bind pose, the skin exposes colour vertices and no normal ones.
    auto vertices = std::make_unique<TColorVertex[]>(1);
    vertices[0].x = 1;
    vertices[0].color = TColor32(0xff00ff00u);
    const auto bindPose = std::make_shared<TMeshImpl>("c", std::move(vertices), 1,
                                                      std::vector<uint16_t>{0}, kPointList);
    TSkinMesh skin("skin", bindPose, {Influences({1}, {1})}, {TMat4(), TMat4()}, {"a", "b"});
    EXPECT_FALSE(skin.GetNormalVertices());
    skin.Update(TwoBones());
    EXPECT_EQ(skin.GetColorVertices()[0].x, 1.0f);
    // Only bone "b" influences the vertex, so x stays 1 and y gains b's 10.
    EXPECT_EQ(skin.GetColorVertices()[0].y, 10.0f);
    EXPECT_EQ(skin.GetColorVertices()[0].color, TColor32(0xff00ff00u));
    EXPECT_EQ(skin.GetVertexCount(), 1);
}

// Builds the message from the strip fixture, giving each test a valid message it can then change.
KsProtoBuf::Skin SkinMessage() {
    KsProtoBuf::Skin message;
    ArmStrip()->SaveToMessage(message);
    return message;
}

TEST_F(SkinMesh, SavedAndReadBackItKeepsInfluencesNamesAndMatrices) {
    const KsProtoBuf::Skin message = SkinMessage();
    ASSERT_TRUE(message.IsInitialized());
    // Only used influences are written: record 2 has two weights and record 0 a single bone index,
    // not four slots each.
    EXPECT_EQ(message.vertex_skin_data(2).weights_size(), 2);
    EXPECT_EQ(message.vertex_skin_data(0).bone_indices_size(), 1);

    // Loading registers the skin under the path plus "<skin>" and its bind pose under the path
    // plus "<mesh>".
    const TSkinMeshRef skin = TSkinMesh::CreateFromMessage("models/hero", message);
    ASSERT_TRUE(skin);
    EXPECT_EQ(manager->Find("models/hero<skin>"), skin);
    EXPECT_EQ(manager->Find("models/hero<mesh>"), skin->GetBindPose());
    EXPECT_EQ(skin->GetBoneNames(), (std::vector<KString>{"root", "elbow"}));
    ExpectNear(skin->GetBones()[1].inverseBind, Translation(-1, 0, 0), 0);
    EXPECT_EQ(skin->GetSkinData()[2].weights[1], 0.5f);
    // Slots that were not written read back as kNoBone.
    EXPECT_EQ(skin->GetSkinData()[2].boneIndices[2], kNoBone);
    EXPECT_EQ(skin->GetVertexCount(), 6);
    EXPECT_EQ(skin->GetIndexCount(), 6);
    // The loaded skin poses vertex 5 to the same (1, 1, -1) as the strip built in code.
    skin->Update(Arm(QuarterTurnAboutY()));
    ExpectNear(PositionOf(skin->GetNormalVertices()[5]), TVec3(1, 1, -1));
    EXPECT_TRUE(skin->IsA(TSkinMesh::ClassId()));
    EXPECT_TRUE(skin->IsKindOf(TMesh::ClassId()));
    EXPECT_FALSE(skin->GetBindPose()->IsA(TSkinMesh::ClassId()));
}

TEST_F(SkinMesh, SixInfluencesKeepTheFourLargestRenormalised) {
    KsProtoBuf::Skin message = SkinMessage();
    auto* entry = message.mutable_vertex_skin_data(0);
    entry->clear_bone_indices();
    entry->clear_weights();
    // Bone 70001 does not fit in 16 bits; the kept index is its low 16 bits, 70001 - 65536 = 4465.
    const uint32_t bones[] = {0, 1, 0, 1, 0, 70001};
    const float weights[] = {0.1f, 0.3f, 0.05f, 0.2f, 0.15f, 0.2f};
    for (int j = 0; j < 6; ++j) {
        entry->add_bone_indices(bones[j]);
        entry->add_weights(weights[j]);
    }
    // Fewer weights than indices: the missing weight reads as 0.
    auto* short_ = message.mutable_vertex_skin_data(1);
    short_->add_bone_indices(1);

    const TSkinMeshRef skin = TSkinMesh::CreateFromMessage("m", message);
    ASSERT_TRUE(skin);
    const TVertexSkinData& kept = skin->GetSkinData()[0];
    // The four largest weights are 0.3, 0.2, 0.2 and 0.15, summing to 0.85. They are kept largest
    // first, with ties in input order, so the 0.2 on bone 1 precedes the 0.2 on 70001. Each is
    // divided by 0.85, e.g. 0.3 / 0.85 ≈ 0.353.
    const float sum = 0.3f + 0.2f + 0.2f + 0.15f;
    const uint16_t keptBones[] = {1, 1, 70001 & 0xffff, 0};
    const float keptWeights[] = {0.3f / sum, 0.2f / sum, 0.2f / sum, 0.15f / sum};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(kept.boneIndices[j], keptBones[j]) << j;
        EXPECT_NEAR(kept.weights[j], keptWeights[j], 1e-6f) << j;
    }
    // Record 1 keeps its original root influence in slot 0; the added index lands in slot 1 with
    // weight 0.
    EXPECT_EQ(skin->GetSkinData()[1].boneIndices[1], 1);
    EXPECT_EQ(skin->GetSkinData()[1].weights[1], 0.0f);
}

TEST_F(SkinMesh, SkinsThatCannotBePosedAreRefusedWithALogLine) {
    struct Case {
        const char* what;
        // Each spoil function breaks one consistency rule of an otherwise valid message.
        void (*spoil)(KsProtoBuf::Skin&);
        const char* logLine;
    };
    const Case cases[] = {
        {"no mesh", [](KsProtoBuf::Skin& m) { m.mutable_mesh()->clear_vertices(); },
         "its mesh gives no mesh"},
        {"a record short", [](KsProtoBuf::Skin& m) { m.mutable_vertex_skin_data()->RemoveLast(); },
         "its skin records do not match the mesh's vertices"},
        {"a name short", [](KsProtoBuf::Skin& m) { m.mutable_bone_names()->RemoveLast(); },
         "its bone names do not match its bone matrices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KsProtoBuf::Skin message = SkinMessage();
        c.spoil(message);
        EXPECT_FALSE(TSkinMesh::CreateFromMessage("bad", message));
        // Each refusal writes its reason to the log exactly once.
        EXPECT_EQ(CountInLog(c.logLine), 1);
    }
    // A refused skin leaves nothing registered under its name.
    EXPECT_FALSE(manager->Find("bad<skin>"));
}

class SkinDraw : public RenderFixture {};

TEST_F(SkinDraw, TheSkeletonPosesASkinMeshBeforeItIsDrawn) {
    TRendererImpl::SetScreenSize(64, 64);
    renderer->SetOption("initcache", "1");
    const TSkinMeshRef skin = ArmStrip();
    TSkeleton arm = Arm(QuarterTurnAboutY());
    device.Forget();
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin3d());
    renderer->SetEffect(std::make_shared<TEffect>());
    // DrawMesh poses the skin with this skeleton before drawing, so the captured vertices are
    // posed ones.
    EXPECT_TRUE(arm.DrawMesh(skin, ""));
    renderer->End3d();
    renderer->EndDraw(true);
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& draw = device.draws[0];
    // The captured vertex data is raw bytes; it must hold at least six whole normal vertices
    // before they are copied out.
    ASSERT_GE(draw.vertices.size(), 6 * sizeof(TNormalVertex));
    TNormalVertex drawn[6];
    std::memcpy(drawn, draw.vertices.data(), sizeof drawn);
    // Vertex 4, at (2, 0, 0) in the bind pose, is drawn at (1, 0, -1), as traced for the strip.
    ExpectNear(PositionOf(drawn[4]), TVec3(1, 0, -1));
    // The strip's index list reaches the device unchanged.
    EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
}

} // namespace
