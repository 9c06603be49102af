// Models: entries found by their mesh's name, drawing under a restored world
// matrix, skeletons posed per model, and the message round trip.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/qxlinklist.h"
#include "engine/base/qxvectorlist.h"
#include "engine/core/model.pb.h"
#include "engine/core/skeletalanimation.h"
#include "engine/core/skinnedmodel.h"
#include "engine/render/effect3d.h"
#include "engine/render/renderer.h"
#include "tests/engine/core/core3dfixture.h"
#include "tests/engine/core/meshtestdata.h"
#include "tests/engine/render/renderfixture.h"

namespace {

using namespace KS50;
using namespace core3d;

// Builds a triangle-list mesh with three vertices and indices 0, 1, 2 under the given name. Two
// calls with one name give two distinct meshes, which the name look-up test relies on.
TMeshRef Triangle(const char* name) {
    return std::make_shared<TMeshImpl>(name, NormalVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 3,
                                       std::vector<uint16_t>{0, 1, 2}, kTriangleList);
}

// Two bones: "root" has parent -1 and an identity rest, and "hand" is the child of bone 0, offset
// by (0, 1, 0).
TSkeletonRef Rig() {
    return std::make_shared<TSkeleton>("rig",
                                       std::vector{TBone("root", "root", -1, TMat4()),
                                                   TBone("hand", "hand", 0, Translation(0, 1, 0))});
}

// Wraps each mesh in a default TModelMeshData, keeping the order given; an empty list gives no
// entries.
TQxLinkList<TModelMeshData> Entries(std::initializer_list<TMeshRef> meshes) {
    TQxLinkList<TModelMeshData> entries;
    for (const TMeshRef& mesh : meshes)
        entries.PushBack(TModelMeshData(mesh));
    return entries;
}

// Stands still at time 0 and moves bone "root" by (5, 0, 0).
class MoveRoot : public TAnimationTrack {
public:
    // One key of each kind and an animation length of 1, so every time reads the same key; weight
    // 1 gives the track full effect.
    MoveRoot() {
        TAnimationChannel channel{"root", {TVec4(0, 0, 0, 1)}, {TVec3(5, 0, 0)}, {TVec3(1, 1, 1)}};
        animation = std::make_shared<TSkeletalAnimation>("move", std::vector{channel}, 1.0f);
        weight = 1.0f;
    }
    void BeginPose() override {}
    // The fixed time 0 together with the single key means the pose never changes between draws.
    float GetTime() override { return 0.0f; }
};

class Model : public Core3dTest {};

// `other` has the same name "body" but is not what comes back, so the first matching entry wins.
// The look-up compares the mesh's own name exactly: the manager-style name "m/x<body>" and the
// capitalised "Body" both miss.
TEST_F(Model, EntriesAreFoundByTheirMeshsOwnName) {
    const TMeshRef body = Triangle("body"), other = Triangle("body");
    TSkinnedModel model("hero", nullptr, Entries({body, other, Triangle("tail")}), TMat4());
    ASSERT_TRUE(model.FindMeshData("body"));
    EXPECT_EQ(model.FindMeshData("body")->mesh, body);
    // Entries start with their flag set.
    EXPECT_TRUE(model.FindMeshData("body")->flag);
    EXPECT_FALSE(model.FindMeshData("m/x<body>"));
    EXPECT_FALSE(model.FindMeshData("Body"));
    EXPECT_EQ(model.GetMeshData().GetSize(), 3);
    ExpectNear(model.QueryTransform(), TMat4(), 0);
}

TEST_F(Model, IdentitiesAndState) {
    // A model with no skeleton and no entries is still built, and it is loaded from the start.
    const TSkinnedModel model("hero", nullptr, Entries({}), TMat4());
    EXPECT_STREQ(model.GetClassName(), "TSkinnedModel");
    EXPECT_EQ(model.GetLoadState(), kAssetLoaded);
    // IsA and IsKindOf both hold for the class itself and for each listed base.
    for (TClassId id :
         {TSkinnedModel::ClassId(), TModelImpl::ClassId(), TModel::ClassId(), TAsset::ClassId()}) {
        EXPECT_TRUE(model.IsA(id));
        EXPECT_TRUE(model.IsKindOf(id));
    }
    EXPECT_FALSE(model.IsA(TMesh::ClassId()));
}

TEST_F(Model, SavedAndBuiltBackItKeepsAllButAttachments) {
    const TMeshRef body = Triangle("body"), tail = Triangle("tail");
    // Registering the meshes under the container's member names lets CreateFromMessage find them
    // again from "m/x" and each mesh name.
    manager->Add("m/x<body>", body, false);
    manager->Add("m/x<tail>", tail, false);
    TQxLinkList<TModelMeshData> entries = Entries({body, tail});
    entries.Front();
    auto it = entries.Begin();
    // The first entry gets an attachment and an effect, and the second has its flag cleared, so
    // each field's trip through the message can be checked on its own.
    it->attachment = "hand";
    it->effect = T3dEffect::Create();
    ++it;
    it->flag = false;
    const TSkinnedModel original("hero", Rig(), entries, Translation(1, 2, 3));

    KsProtoBuf::Model message;
    original.SaveToMessage(message);
    ASSERT_TRUE(message.IsInitialized());
    // The attachment is written as the entry's label, yet it comes back empty after the rebuild.
    EXPECT_EQ(message.meshes(0).label(), "hand");
    // Rebuilding registers the model in the manager under the container name "m/x<hero>".
    const TSkinnedModelRef copy = TSkinnedModel::CreateFromMessage("m/x", message);
    ASSERT_TRUE(copy);
    EXPECT_EQ(manager->Find("m/x<hero>"), copy);
    EXPECT_EQ(copy->GetName(), KString("hero"));
    ExpectNear(copy->GetTransform(), Translation(1, 2, 3), 0);
    ASSERT_EQ(copy->GetSkeleton()->GetBones().size(), 2u);
    EXPECT_EQ(copy->GetSkeleton()->GetBones()[1].id, KString("hand"));
    auto entry = copy->GetMeshData().Begin();
    EXPECT_EQ(entry->mesh, body);
    EXPECT_TRUE(entry->flag);
    EXPECT_TRUE(entry->attachment.IsEmpty());
    // An effect comes back as a fresh T3dEffect, and an entry that had no effect still has none.
    ASSERT_TRUE(entry->effect);
    EXPECT_STREQ(entry->effect->GetClassName(), "T3dEffect");
    ++entry;
    EXPECT_EQ(entry->mesh, tail);
    EXPECT_FALSE(entry->flag);
    EXPECT_FALSE(entry->effect);
}

TEST_F(Model, AMissingMeshIsLeftOutAndAModelWithoutSkeletonIsNotBuilt) {
    KsProtoBuf::Model message;
    message.set_name("ghost");
    message.add_meshes()->set_mesh("nowhere");
    // The one mesh name has nothing registered, and the message has no skeleton, so no empty model
    // is made and no entries are built.
    EXPECT_FALSE(CreateEmptyModel("m/x", message));
    EXPECT_EQ(BuildModelMeshData("m/x", message).GetSize(), 0);
    // An asset that is not a mesh, registered under the mesh's member name, is still not found as
    // a container mesh.
    manager->Add("m/x<nowhere>",
                 std::make_shared<TSkeletalAnimation>("a", std::vector<TAnimationChannel>{}, 1.0f),
                 false);
    EXPECT_FALSE(FindContainerMesh("m/x", "nowhere"));
    // An absent transform reads as all zeros.
    const TSkinnedModelRef model = TSkinnedModel::CreateFromMessage("m/x", message);
    // Identity would put 1 here, so the 0 shows that the transform really is zero and not
    // identity.
    EXPECT_EQ(model->GetTransform()[3].w, 0.0f);
}

class ModelDraw : public RenderFixture {
protected:
    // Each draw test runs inside an open frame and 3D pass on a 64x64 screen. The model matrix is
    // moved by (10, 0, 0) in its last row. `outside` is set as the world matrix, and every draw
    // must leave it in place.
    void SetUp() override {
        RenderFixture::SetUp();
        TRendererImpl::SetScreenSize(64, 64);
        renderer->SetOption("initcache", "1");
        device.Forget();
        model[3] = TVec4(10, 0, 0, 1);
        ASSERT_TRUE(renderer->BeginDraw());
        ASSERT_TRUE(renderer->Begin3d());
        renderer->SetWorldMatrix(outside);
    }
    // Closes the 3D pass before the frame, the reverse of the order in which SetUp opened them.
    void TearDown() override {
        renderer->End3d();
        renderer->EndDraw(true);
        RenderFixture::TearDown();
    }

    // Compares with tolerance 0, so any leftover change to the world matrix fails.
    void ExpectWorldRestored() {
        TMat4 world;
        renderer->GetWorldMatrix(world);
        ExpectNear(world, outside, 0);
    }

    // Scale 2 with translation (7, 8, 9) in the last row. It is far from both identity and
    // `model`, so a draw that forgot to restore the matrix cannot pass by chance.
    const TMat4 outside = TMat4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1);
    TMat4 model;
    TQxVectorList<TAnimationTrackRef> tracks;
};

TEST_F(ModelDraw, DrawingRestoresTheWorldMatrixAlsoWithNoEntries) {
    TSkinnedModel hero("hero", Rig(), Entries({Triangle("a"), Triangle("b")}), TMat4());
    TQxLinkList<TModelMeshData> none;
    // An empty entry list still takes the save-and-restore path.
    hero.Draw(none, tracks, model);
    ExpectWorldRestored();
    hero.Draw(hero.GetMeshData(), tracks, model);
    ExpectWorldRestored();
    // A model with no skeleton goes down a different draw path and must restore the matrix too.
    TSkinnedModel bare("bare", nullptr, Entries({Triangle("a")}), TMat4());
    bare.Draw(bare.GetMeshData(), tracks, model);
    ExpectWorldRestored();
    renderer->End3d(); // sends the batch: entries without an effect draw too
    renderer->Begin3d();
    EXPECT_FALSE(device.draws.empty());
}

TEST_F(ModelDraw, TwoModelsOfOneSkeletonPoseIndependently) {
    const TSkeletonRef rig = Rig();
    // Both models are built from the same TSkeleton pointer.
    TSkinnedModel moved("a", rig, Entries({Triangle("a")}), TMat4());
    TSkinnedModel still("b", rig, Entries({Triangle("b")}), TMat4());
    tracks.PushBack(std::make_shared<MoveRoot>());
    moved.Draw(moved.GetMeshData(), tracks, model);
    // The hand's column translation is root's (5, 0, 0) from the track plus its own (0, 1, 0), so
    // row 0, w reads 5.
    EXPECT_EQ(moved.GetSkeleton()->GetBones()[1].transform[0].w, 5.0f);
    // Posing `moved` touches neither `still` nor `rig`, so each model poses a skeleton of its own.
    EXPECT_FALSE(still.GetSkeleton()->GetBones()[0].IsPosed());
    EXPECT_EQ(still.GetSkeleton()->GetBones()[1].transform[0].w, 0.0f);
    EXPECT_FALSE(rig->GetBones()[0].IsPosed());
}

} // namespace
