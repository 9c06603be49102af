// Arbitrary bytes loaded as a P3D file through its container, so that every
// member builder runs on what parses (effect chains included); every model,
// mesh and camera built is then saved again, whole. A message that parses
// also writes and reads back the same.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/assetmanager.h"
#include "engine/core/camera.h"
#include "engine/core/camera.pb.h"
#include "engine/core/messageparse.h"
#include "engine/core/model.h"
#include "engine/core/mesh.pb.h"
#include "engine/core/model.pb.h"
#include "engine/core/p3dfile.h"
#include "engine/core/p3dfile.pb.h"
#include "engine/core/skin.pb.h"
#include "engine/core/skinmesh.h"
#include "tests/fuzz/imageinput.h"

namespace {

using namespace KS50;

constexpr const char* kName = "m/x.p3d";

template <class Message, class Member> void SaveWhole(const Member& member) {
    Message message;
    member.SaveToMessage(message);
    if (!message.IsInitialized()) std::abort();
}

template <class Message, class List> void SaveEach(List& list) {
    for (auto it = list.Begin(); it != list.End(); ++it)
        SaveWhole<Message>(**it);
}

// Skin meshes write themselves as skins.
void SaveMeshes(TQxList<TMeshRef>& meshes) {
    for (auto it = meshes.Begin(); it != meshes.End(); ++it) {
        if (const auto* skin = dynamic_cast<const TSkinMesh*>(it->get()))
            SaveWhole<KsProtoBuf::Skin>(*skin);
        else
            SaveWhole<KsProtoBuf::Mesh>(**it);
    }
}

void Load(const uint8_t* data, size_t size) {
    TAssetManager manager; // a cache of this input's members alone
    fuzzsupport::RegisterInput(kName, data, size);
    const auto file = std::make_shared<TP3dFile>(kName);
    if (file->DoLoad()) {
        SaveEach<KsProtoBuf::Model>(file->GetModels());
        SaveMeshes(file->GetMeshes());
        SaveEach<KsProtoBuf::Camera>(file->GetCameras());
    }
    RegisterMemoryFile(kName, nullptr, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Load(data, size);
    KsProtoBuf::P3dFile file;
    if (!ParseMessage(data, size, file)) return 0;
    const std::string bytes = file.SerializeAsString();
    KsProtoBuf::P3dFile again;
    if (!ParseMessage(bytes.data(), bytes.size(), again)) std::abort();
    if (again.SerializeAsString() != bytes) std::abort();
    return 0;
}
