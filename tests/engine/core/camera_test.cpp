// Cameras: one transform, from and to Camera messages.

#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/camera.pb.h"
#include "engine/core/mesh.h"
#include "engine/core/messageconversions.h"
#include "tests/engine/core/core3dfixture.h"

namespace {

using namespace KS50;
using core3d::ExpectNear;

// A new camera is already loaded, DoLoad still succeeds, and both its transform and its saved
// message hold the identity.
TEST(Camera, ANewCameraHoldsAndSavesTheIdentity) {
    const TCameraRef camera = TCameraImpl::Create("eye");
    EXPECT_EQ(camera->GetName(), KString("eye"));
    EXPECT_EQ(camera->GetLoadState(), kAssetLoaded);
    EXPECT_TRUE(camera->DoLoad());
    ExpectNear(*camera->GetTransform(), TMat4(), 0);
    KsProtoBuf::Camera message;
    camera->SaveToMessage(message);
    ASSERT_TRUE(message.IsInitialized());
    EXPECT_EQ(message.name(), "eye");
    // Starts all zeros so an identity read back can only come from the message.
    TMat4 saved(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    FromMessage(message.transform(), saved);
    ExpectNear(saved, TMat4(), 0);
}

TEST(Camera, ItsTransformComesFromTheMessageAndAMissingOneReadsAsZeros) {
    const TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    KsProtoBuf::Camera message;
    message.set_name("eye");
    ToMessage(m, *message.mutable_transform());
    const TCameraRef camera = TCameraImpl::CreateFromMessage("ignored", message);
    ExpectNear(*camera->GetTransform(), m, 0);

    message.clear_transform();
    const TCameraRef bare = TCameraImpl::CreateFromMessage("ignored", message);
    // A cleared transform field gives an all-zero matrix, not the identity.
    ExpectNear(*bare->GetTransform(), TMat4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
}

TEST(Camera, SetTransformCopiesIntoTheCamera) {
    const TCameraRef camera = TCameraImpl::Create("eye");
    TMat4 m = core3d::Translation(1, 2, 3);
    // Row 0 of Translation(1, 2, 3) is (1, 0, 0, 1), with the offset in the w column; changing m
    // afterwards must not reach the camera's copy.
    camera->SetTransform(m);
    m[0].x = 5;
    EXPECT_EQ((*camera->GetTransform())[0].x, 1.0f);
    EXPECT_EQ((*camera->GetTransform())[0].w, 1.0f);
}

TEST(Camera, IsNeitherAMeshNorCached) {
    TAssetManager manager;
    KsProtoBuf::Camera message;
    message.set_name("eye");
    const TCameraRef camera = TCameraImpl::CreateFromMessage("m/x", message);
    EXPECT_FALSE(camera->IsA(TMesh::ClassId()));
    // A camera made from a message is not cached, not even under the composite name a container
    // would give it.
    EXPECT_FALSE(manager.Find("m/x<eye>"));
}

} // namespace
