// P3D files: one message read whole, its members built in a fixed order and
// cached under the container's member names.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/assethooks.h"
#include "engine/core/camera.pb.h"
#include "engine/core/containerfile.h"
#include "engine/core/messageconversions.h"
#include "engine/core/p3dfile.h"
#include "engine/core/p3dfile.pb.h"
#include "engine/core/skinmesh.h"
#include "engine/core/skinnedmodel.h"
#include "engine/files/assetfolders.h"
#include "tests/engine/assets/testasset.h"
#include "tests/engine/core/meshtestdata.h"
#include "tests/engine/core/containerfiletest.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {

// Appends a three-vertex mesh with positions (0,0,0), (1,0,0) and (2,1,0) and indices 0, 1, 2. The
// vertex type defaults to normal plus UV.
void AddMesh(KsProtoBuf::P3dFile& file, const char* name,
             KsProtoBuf::VertexType type = KsProtoBuf::VERTEX_NORMAL_UV) {
    KsProtoBuf::Mesh* mesh = file.add_meshes();
    mesh->set_name(name);
    mesh->set_vertex_type(type);
    for (int i = 0; i < 3; ++i) {
        ToMessage(TVec3(i, i == 2 ? 1.0f : 0.0f, 0), *mesh->add_vertices()->mutable_position());
        mesh->add_indices(i);
    }
}

// The skin holds a copy of a mesh named "bind" and one bone index 0 per vertex. It has a single
// bone "root" with an identity matrix. `inner` exists only so AddMesh can build that mesh.
void AddSkin(KsProtoBuf::P3dFile& file, const char* name) {
    KsProtoBuf::P3dFile inner;
    AddMesh(inner, "bind");
    KsProtoBuf::Skin* skin = file.add_skins();
    skin->set_name(name);
    *skin->mutable_mesh() = inner.meshes(0);
    for (int i = 0; i < 3; ++i)
        skin->add_vertex_skin_data()->add_bone_indices(0);
    skin->add_bone_names("root");
    ToMessage(TMat4(), *skin->add_bone_matrices());
}

// Each mesh name becomes one entry that refers to a mesh by name; names need not exist. With
// `skeleton` set, a one-bone "rig" with parent -1 is added. The model is returned for further
// edits.
KsProtoBuf::Model* AddModel(KsProtoBuf::P3dFile& file, const char* name, bool skeleton,
                            std::initializer_list<const char*> meshes) {
    KsProtoBuf::Model* model = file.add_models();
    model->set_name(name);
    if (skeleton) {
        model->mutable_skeleton()->set_name("rig");
        KsProtoBuf::Skeleton_Bone* bone = model->mutable_skeleton()->add_bones();
        bone->set_name("root");
        bone->set_id("root");
        bone->set_parent(-1);
    }
    for (const char* mesh : meshes)
        model->add_meshes()->set_mesh(mesh);
    return model;
}

} // namespace

class P3dFile : public ContainerFileTest {
protected:
    P3dFile() : ContainerFileTest("p3d") {}

    // Collects the mesh names in list order, so the tests can compare both membership and order.
    static std::vector<std::string> Names(TQxList<TMeshRef>& meshes) {
        std::vector<std::string> names;
        for (auto it = meshes.Begin(); it != meshes.End(); ++it)
            names.push_back((*it)->GetName().CStr());
        return names;
    }
};

TEST_F(P3dFile, AnEmptyFileLoadsWithNoMembers) {
    WriteFile("");
    const TContainerFileRef file = Loaded();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetLoadState(), kAssetLoaded);
    EXPECT_TRUE(file->GetMeshes().IsEmpty());
    EXPECT_TRUE(file->GetCameras().IsEmpty());
    EXPECT_TRUE(file->GetModels().IsEmpty());
    EXPECT_TRUE(file->GetAnimations().IsEmpty());
}

TEST_F(P3dFile, FilesThatCannotBeReadFailAndBuildNothing) {
    KsProtoBuf::P3dFile message;
    AddMesh(message, "body");
    AddMesh(message, "tail");
    const std::string bytes = message.SerializeAsString();
    // Cutting the last 5 bytes leaves a message that cannot be parsed. The file fails, nothing is
    // built or registered, and exactly one log line says so.
    WriteFile(bytes.substr(0, bytes.size() - 5));
    const TContainerFileRef cut = Loaded();
    EXPECT_EQ(cut->GetLoadState(), kAssetFailed);
    EXPECT_TRUE(cut->GetMeshes().IsEmpty());
    EXPECT_FALSE(manager->Find("m/x<body>"));
    EXPECT_EQ(CountInLog("TP3dFile: m/x.p3d is not a P3D file"), 1);

    // A file that does not exist fails with its own log line.
    const TContainerFileRef missing = Loaded("m/none.p3d");
    EXPECT_EQ(missing->GetLoadState(), kAssetFailed);
    EXPECT_EQ(CountInLog("TP3dFile: can't open m/none.p3d"), 1);
}

TEST_F(P3dFile, AFileLargerThan64MiBFailsBeforeItIsRead) {
    WriteFile("");
    // One byte over 64 MiB gives 67108865 bytes against the limit of 67108864. The file is refused
    // on its size alone; the content is only the zeros from resizing.
    std::filesystem::resize_file(Native("assets/m/x.p3d").CStr(), 64 * 1024 * 1024 + 1);
    EXPECT_EQ(Loaded()->GetLoadState(), kAssetFailed);
    EXPECT_EQ(CountInLog("TP3dFile: m/x.p3d has 67108865 bytes, more than 67108864"), 1);
}

TEST_F(P3dFile, MembersAreBuiltInOrderAndSkinsFollowTheMeshes) {
    // Skins written before the meshes: repeated fields of two messages join.
    KsProtoBuf::P3dFile skins, rest;
    AddSkin(skins, "cloak");
    AddMesh(rest, "body");
    // A mesh with an unsupported vertex type is left out, and one "unknown vertex type 3" line is
    // logged.
    AddMesh(rest, "flat", KsProtoBuf::VERTEX_UNSUPPORTED_3);
    AddMesh(rest, "hull");
    // The camera shares the name "hull" with a mesh, and FindMember later returns the camera.
    rest.add_cameras()->set_name("hull");
    // "ghost" has no skeleton and is not built, so only "hero" appears among the models.
    AddModel(rest, "ghost", false, {"body"});
    // "nothing" names no mesh and is dropped, which leaves three of the four entries.
    AddModel(rest, "hero", true, {"cloak", "nothing", "body", "body"});
    WriteFile(skins.SerializeAsString() + rest.SerializeAsString());

    const TContainerFileRef file = Loaded();
    ASSERT_EQ(file->GetLoadState(), kAssetLoaded);
    // Meshes keep their file order with "flat" left out, and the skin comes after them though its
    // bytes came first.
    EXPECT_EQ(Names(file->GetMeshes()), (std::vector<std::string>{"body", "hull", "cloak"}));
    EXPECT_STREQ(file->FindMember("hull")->GetClassName(), "TCameraImpl");
    ASSERT_EQ(file->GetModels().GetSize(), 1);
    const TModelRef hero = file->GetModels().Front();
    EXPECT_EQ(hero->GetName(), KString("hero"));
    EXPECT_EQ(manager->Find("m/x<hero>"), hero);
    const TMeshRef cloak = file->FindMesh("cloak");
    ASSERT_TRUE(cloak->IsA(TSkinMesh::ClassId()));
    // The skin's bind-pose mesh is registered under its own member name, "bind".
    EXPECT_EQ(manager->Find("m/x<bind>"), static_cast<TSkinMesh&>(*cloak).GetBindPose());
    // Entries in MeshData order; the two "body" entries share one mesh.
    TQxList<TModelMeshData>& entries = hero->GetMeshData();
    ASSERT_EQ(entries.GetSize(), 3);
    auto it = entries.Begin();
    EXPECT_EQ(it->mesh, file->FindMesh("cloak"));
    ++it;
    EXPECT_EQ(it->mesh, file->FindMesh("body"));
    EXPECT_FALSE(it->flag);
    ++it;
    EXPECT_EQ(it->mesh, file->FindMesh("body"));
    EXPECT_EQ(CountInLog("unknown vertex type 3"), 1);
}

TEST_F(P3dFile, AMemberIsFoundThroughTheAssetManagerAlsoWithOptions) {
    KsProtoBuf::P3dFile message;
    AddMesh(message, "body");
    WriteFile(message.SerializeAsString());
    // The member syntax "m/x.p3d<body>" loads just the mesh, and a second load returns the same
    // object.
    const TAssetRef first = manager->LoadAsset("m/x.p3d<body>", true, false);
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->GetClassName(), "TMesh");
    EXPECT_EQ(manager->LoadAsset("m/x.p3d<body>", true, false), first);

    // An option suffix on the file name still loads the same members.
    const TContainerFileRef withOptions = Loaded("m/x.p3d?nomip");
    EXPECT_EQ(withOptions->GetLoadState(), kAssetLoaded);
    EXPECT_EQ(Names(withOptions->GetMeshes()), (std::vector<std::string>{"body"}));
}
