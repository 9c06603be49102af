// Skeletons: transforms along the parent chain, poses blended from weighted
// tracks, meshes drawn at bones, and the message round trip.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/qxvectorlist.h"
#include "engine/core/skeletalanimation.h"
#include "engine/core/skeleton.h"
#include "engine/core/skeleton.pb.h"
#include "engine/render/renderer.h"
#include "tests/engine/core/core3dfixture.h"
#include "tests/engine/render/renderfixture.h"

namespace {

using namespace KS50;
using core3d::AxisAngle;
using core3d::ExpectNear;
using core3d::Translation;

// A track that stands still at `time` and counts its poses.
class StillTrack : public TAnimationTrack {
public:
    // Takes the animation by value and moves it into the base's field; the time defaults to 0.
    StillTrack(std::shared_ptr<TAnimation> animation_, float weight_, float time_ = 0.0f)
        : time(time_) {
        animation = std::move(animation_);
        weight = weight_;
    }
    // `poses` counts the BeginPose calls, which shows which tracks Pose actually reached.
    void BeginPose() override { ++poses; }
    float GetTime() override { return time; }

    float time;
    int poses = 0;
};

// An animation that drives another one, as 2D wrappers of 3D animations do.
class DrivingAnimation : public TAnimation {
public:
    // DoGetTarget hands back `m_target`, which Pose follows to reach a skeletal animation.
    explicit DrivingAnimation(TAssetRef target) : TAnimation("driver"), m_target(target) {}
    float GetLength() const override { return 1.0f; }
    TAssetRef DoGetTarget() const override { return m_target; }

private:
    TAssetRef m_target;
};

// One key for bone id `bone`.
std::shared_ptr<TSkeletalAnimation> Still(const char* bone, const TVec4& rotation,
                                          const TVec3& translation, const TVec3& scale) {
    // One key of each kind, so the bone reads the same values at any time.
    TAnimationChannel channel{bone, {rotation}, {translation}, {scale}};
    return std::make_shared<TSkeletalAnimation>("still", std::vector{channel}, 1.0f);
}

// The name doubles as the id, so channels addressed by id find the bone by its name.
TBone Bone(const char* name, int32_t parent, const TMat4& rest = TMat4()) {
    return TBone(name, name, parent, rest);
}

// Bone transforms keep their translation in column w of the first three rows.
void ExpectColumnTranslation(const TMat4& m, const TVec3& t) {
    ExpectNear(TVec3(m[0].w, m[1].w, m[2].w), t);
}

class Skeleton : public core3d::Core3dTest {
protected:
    TQxVectorList<TAnimationTrackRef> tracks;
};

TEST_F(Skeleton, RestTransformsMultiplyAlongTheChainParentFirst) {
    // In the expected values, the arm's own offset shows as (0, 2, 0), its world (1, 2, 0) less
    // the root's (1, 0, 0). Its scale shows as 2, which turns the hand's (0, 0, 3) into (0, 0, 6).
    const TMat4 scaled = core3d::ScaledTranslation(2, 0, 2, 0);
    const TSkeleton skeleton("s", {Bone("root", -1, Translation(1, 0, 0)), Bone("arm", 0, scaled),
                                   Bone("hand", 1, Translation(0, 0, 3))});
    const std::vector<TBone>& bones = skeleton.GetBones();
    ExpectColumnTranslation(bones[0].transform, TVec3(1, 0, 0));
    ExpectColumnTranslation(bones[1].transform, TVec3(1, 2, 0));
    // The hand's offset is scaled by the arm, then moved by both.
    ExpectColumnTranslation(bones[2].transform, TVec3(1, 2, 6));
    EXPECT_EQ(bones[2].transform[1].y, 2.0f);
    EXPECT_FALSE(bones[2].IsPosed());
}

// The weights 1 and 3 total 4. Translation: (1·(1,0,0) + 3·(0,4,0)) / 4 = (0.25, 3, 0). Scale:
// (1·1 + 3·2) / 4 = 1.75. The rotation is the weighted sum, normalised.
TEST_F(Skeleton, TrackWeightsBlendTranslationsScalesAndRotations) {
    TSkeleton skeleton("s", {Bone("b", -1), Bone("other", 0)});
    const TVec4 q1 = AxisAngle(TVec3(0, 0, 1), 0.2f), q2 = AxisAngle(TVec3(1, 0, 0), 0.4f);
    auto one = std::make_shared<StillTrack>(Still("b", q1, TVec3(1, 0, 0), TVec3(1, 1, 1)), 1.0f);
    auto three = std::make_shared<StillTrack>(Still("b", q2, TVec3(0, 4, 0), TVec3(2, 2, 2)), 3.0f);
    tracks.PushBack(one);
    tracks.PushBack(three);
    skeleton.Pose(tracks);

    const TBone& bone = skeleton.GetBones()[0];
    ASSERT_TRUE(bone.IsPosed());
    ExpectNear(bone.translation, TVec3(0.25f, 3, 0));
    ExpectNear(bone.scale, TVec3(1.75f, 1.75f, 1.75f));
    TVec4 expected = q1 + 3.0f * q2;
    ExpectNear(bone.rotation, expected.Normalize());
    // No track has a channel for the other bone.
    EXPECT_FALSE(skeleton.GetBones()[1].IsPosed());
    // Each track is begun exactly once per Pose call.
    EXPECT_EQ(one->poses, 1);
    EXPECT_EQ(three->poses, 1);
}

TEST_F(Skeleton, WeightsThatCancelUnposeTheBone) {
    TSkeleton skeleton("s", {Bone("b", -1)});
    const TVec4 q = AxisAngle(TVec3(0, 1, 0), 0.3f);
    tracks.PushBack(std::make_shared<StillTrack>(Still("b", q, TVec3(1, 2, 3), TVec3(1, 1, 1)), 1));
    skeleton.Pose(tracks);
    ASSERT_TRUE(skeleton.GetBones()[0].IsPosed());

    // The second Pose sees both tracks, whose weights 1 and -1 sum to 0. The bone then goes back
    // to unposed instead of keeping the earlier pose.
    tracks.PushBack(
        std::make_shared<StillTrack>(Still("b", q, TVec3(1, 2, 3), TVec3(1, 1, 1)), -1));
    skeleton.Pose(tracks);
    const TBone& bone = skeleton.GetBones()[0];
    EXPECT_FALSE(bone.IsPosed());
    // An unposed bone carries kUnposed in rotation.w and scale.z.
    EXPECT_EQ(bone.rotation.w, kUnposed);
    EXPECT_EQ(bone.scale.z, kUnposed);
}

TEST_F(Skeleton, TracksThatReachNoAnimationContributeNothing) {
    TSkeleton skeleton("s", {Bone("b", -1)});
    const auto animation = Still("b", TVec4(0, 0, 0, 1), TVec3(5, 0, 0), TVec3(1, 1, 1));
    // A weight of 0 and a missing animation both skip BeginPose. A driver with no target is begun
    // but reaches no skeletal animation.
    auto idle = std::make_shared<StillTrack>(animation, 0.0f);
    auto empty = std::make_shared<StillTrack>(nullptr, 1.0f);
    auto flat = std::make_shared<StillTrack>(std::make_shared<DrivingAnimation>(nullptr), 1.0f);
    for (const auto& track : {idle, empty, flat})
        tracks.PushBack(track);
    skeleton.Pose(tracks);
    EXPECT_FALSE(skeleton.GetBones()[0].IsPosed());
    EXPECT_EQ(idle->poses, 0);
    EXPECT_EQ(empty->poses, 0);
    EXPECT_EQ(flat->poses, 1);

    // An animation that drives a skeletal animation is found through it.
    tracks.PushBack(std::make_shared<StillTrack>(std::make_shared<DrivingAnimation>(animation), 2));
    skeleton.Pose(tracks);
    ExpectNear(skeleton.GetBones()[0].translation, TVec3(5, 0, 0));
}

TEST_F(Skeleton, APosedRootIsNotScaledButAPosedChildIs) {
    TSkeleton skeleton("s", {Bone("root", -1), Bone("child", 0)});
    for (const char* id : {"root", "child"})
        tracks.PushBack(std::make_shared<StillTrack>(
            Still(id, TVec4(0, 0, 0, 1), TVec3(0, 1, 0), TVec3(2, 2, 2)), 1.0f));
    skeleton.Pose(tracks);
    // UpdateWorld reports 2 here, with both bones posed.
    EXPECT_EQ(skeleton.UpdateWorld(), 2);
    const TMat4& root = skeleton.GetBones()[0].transform;
    const TMat4& child = skeleton.GetBones()[1].transform;
    // The root's posed scale of 2 is not applied, so only its translation (0, 1, 0) remains. The
    // child gets scale 2 and the translation (0, 1, 0) + (0, 1, 0).
    ExpectNear(root, Translation(0, 1, 0));
    ExpectNear(child, core3d::ScaledTranslation(2, 0, 2, 0));
}

TEST_F(Skeleton, NamesAndIdsMapToTheLaterBone) {
    // Names and ids repeat. Each map keeps the later index, so "NOT_A_BONE" maps to 1 and "b" to
    // 2, while the unique "a" stays at 0.
    const TSkeleton skeleton("s", {TBone("NOT_A_BONE", "a", -1, TMat4()),
                                   TBone("NOT_A_BONE", "b", 0, TMat4()),
                                   TBone("hand", "b", 1, TMat4())});
    EXPECT_EQ(skeleton.GetBonesByName().at("NOT_A_BONE"), 1);
    EXPECT_EQ(skeleton.GetBonesByName().at("hand"), 2);
    EXPECT_EQ(skeleton.GetBonesById().at("b"), 2);
    EXPECT_EQ(skeleton.GetBonesById().at("a"), 0);
}

TEST_F(Skeleton, AParentOutsideTheBonesIsReadAsARootWithALogLine) {
    // Parents 9 and -5 lie outside [0, 4) and become roots, each with a log line. Parent 3 is
    // inside the array, so it is kept even though it is d's own index.
    const TSkeleton skeleton("s", {Bone("a", -1, Translation(1, 0, 0)), Bone("b", 9), Bone("c", -5),
                                   Bone("d", 3, Translation(0, 1, 0))});
    EXPECT_EQ(skeleton.GetBones()[1].parent, -1);
    EXPECT_EQ(skeleton.GetBones()[2].parent, -1);
    EXPECT_EQ(skeleton.GetBones()[3].parent, 3); // inside the array: kept
    // As a root, b's transform is just its identity rest.
    ExpectNear(skeleton.GetBones()[1].transform, TMat4());
    EXPECT_EQ(CountInLog("read as a root"), 2);
}

TEST_F(Skeleton, ACopyKeepsThePoseAndTheMapsAndPosesOnItsOwn) {
    TSkeleton original("s", {Bone("a", -1), Bone("b", 0, Translation(0, 0, 1))});
    tracks.PushBack(std::make_shared<StillTrack>(
        Still("a", TVec4(0, 0, 0, 1), TVec3(3, 0, 0), TVec3(1, 1, 1)), 1.0f));
    original.Pose(tracks);
    original.UpdateWorld();
    // Copying keeps the pose, the world transforms and the maps. weak_from_this of the copy locks
    // to the copy's own shared_ptr, not to the original on the stack.
    const auto copy = std::make_shared<TSkeleton>(original);
    EXPECT_EQ(copy->GetBones()[0].translation.x, 3.0f);
    // The posed root's (3, 0, 0) plus b's rest offset (0, 0, 1).
    ExpectColumnTranslation(copy->GetBones()[1].transform, TVec3(3, 0, 1));
    EXPECT_EQ(copy->GetBonesById().at("b"), 1);
    EXPECT_EQ(copy->weak_from_this().lock(), copy);

    tracks.Clear();
    // Posing the copy with no tracks unposes the copy alone; the original keeps its pose.
    copy->Pose(tracks);
    EXPECT_FALSE(copy->GetBones()[0].IsPosed());
    EXPECT_TRUE(original.GetBones()[0].IsPosed());
}

TEST_F(Skeleton, SavedAndReadBackItKeepsNamesParentsAndRestTransforms) {
    const TVec4 q = AxisAngle(TVec3(0, 1, 1), 0.7f);
    KsProtoBuf::Skeleton message;
    message.set_name("rig");
    KsProtoBuf::Skeleton_Bone* root = message.add_bones();
    root->set_name("root");
    root->set_id("root-id");
    root->set_parent(-1);
    // The arm sets no parent, and it reads back as 0, the root.
    KsProtoBuf::Skeleton_Bone* arm = message.add_bones();
    arm->set_name("arm");
    arm->set_id("arm-id");
    arm->mutable_translation()->set_x(1);
    arm->mutable_translation()->set_y(2);
    arm->mutable_translation()->set_z(3);
    auto* xyzw = arm->mutable_rotation()->mutable_xyzw();
    xyzw->set_x(q.x);
    xyzw->set_y(q.y);
    xyzw->set_z(q.z);
    xyzw->set_w(q.w);

    const TSkeletonRef skeleton = TSkeleton::CreateFromMessage(message);
    ASSERT_EQ(skeleton->GetBones().size(), 2u);
    EXPECT_EQ(skeleton->GetName(), KString("rig"));
    const TBone& bone = skeleton->GetBones()[1];
    EXPECT_EQ(bone.parent, 0);
    EXPECT_EQ(bone.id, KString("arm-id"));
    // The rest transform is built from the message's translation and rotation.
    ExpectColumnTranslation(bone.restTransform, TVec3(1, 2, 3));
    // A bone without a rotation rests unrotated.
    ExpectNear(skeleton->GetBones()[0].restTransform, TMat4());

    KsProtoBuf::Skeleton saved;
    skeleton->SaveToMessage(saved);
    ASSERT_TRUE(saved.IsInitialized());
    // On saving, parent -1 is written but parent 0 is left unset. It still reads back as 0, so the
    // rebuilt skeleton matches.
    EXPECT_EQ(saved.bones(0).parent(), -1);
    EXPECT_FALSE(saved.bones(1).has_parent());
    const TSkeletonRef again = TSkeleton::CreateFromMessage(saved);
    EXPECT_EQ(again->GetBones()[1].parent, 0);
    ExpectNear(again->GetBones()[1].restTransform, bone.restTransform);
    ExpectNear(again->GetBones()[1].transform, skeleton->GetBones()[1].transform);
}

// Notes the world matrix in force when it is drawn.
class WorldNotingMesh : public TMesh {
public:
    WorldNotingMesh() : TMesh("noting") {}
    // Records the world matrix in force at each draw and counts the draws.
    bool Draw() override {
        TRenderer::Instance()->GetWorldMatrix(world);
        ++draws;
        return true;
    }
    // The mesh has no geometry; only the world matrix at draw time matters.
    const uint16_t* GetIndices() const override { return nullptr; }
    int32_t GetIndexCount() const override { return 0; }
    TNormalVertex* GetNormalVertices() override { return nullptr; }
    TColorVertex* GetColorVertices() override { return nullptr; }
    int32_t GetVertexCount() const override { return 0; }

    TMat4 world;
    int draws = 0;
};

class SkeletonDraw : public RenderFixture {};

TEST_F(SkeletonDraw, AMeshAttachedToABoneIsDrawnInItsFrameAndTheWorldIsRestored) {
    TSkeleton skeleton(
        "s", {Bone("root", -1, Translation(1, 0, 0)), Bone("hand", 0, Translation(0, 2, 0))});
    TMat4 model; // row convention: the translation in the last row
    model[3] = TVec4(10, 20, 30, 1);
    renderer->SetWorldMatrix(model);
    const auto mesh = std::make_shared<WorldNotingMesh>();

    // The hand's frame is the root's (1, 0, 0) plus the hand's (0, 2, 0). Added to the model's
    // (10, 20, 30), that gives (11, 22, 30).
    EXPECT_TRUE(skeleton.DrawMesh(mesh, "hand"));
    TMat4 expected = model;
    expected[3] = TVec4(11, 22, 30, 1); // the bone's offset, then the model's
    ExpectNear(mesh->world, expected);
    TMat4 after;
    renderer->GetWorldMatrix(after);
    ExpectNear(after, model, 0);

    // An empty, unknown or wrongly cased attachment still draws and returns true, in the model's
    // frame. That makes four draws in all.
    for (const char* attachment : {"", "nobody", "Hand"}) {
        SCOPED_TRACE(attachment);
        EXPECT_TRUE(skeleton.DrawMesh(mesh, attachment));
        ExpectNear(mesh->world, model, 0);
    }
    EXPECT_EQ(mesh->draws, 4);
}

} // namespace
