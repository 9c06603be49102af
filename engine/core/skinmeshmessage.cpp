// Skin meshes read from and written to Skin messages.

#include <algorithm>
#include <numeric>

#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"
#include "engine/core/messageconversions.h"
#include "engine/core/skin.pb.h"
#include "engine/core/skinmesh.h"

namespace KS50 {

namespace {

using TSkinDataMessage = KsProtoBuf::Skin::VertexSkinData;

// One bone index with its weight, as read from a message before it is packed into a record.
struct TInfluence {
    uint16_t bone;
    float weight;
};

// Index j with its weight; a missing weight reads as 0.
std::vector<TInfluence> InfluencesFromMessage(const TSkinDataMessage& message) {
    std::vector<TInfluence> influences;
    for (int j = 0; j < message.bone_indices_size(); ++j) {
        // Weights are matched to indices by position; weights past the last index are ignored.
        const float weight = j < message.weights_size() ? message.weights(j) : 0.0f;
        influences.push_back({static_cast<uint16_t>(message.bone_indices(j)), weight});
    }
    return influences;
}

// A record holds four influences: of more, the four largest weights are
// kept, divided by their sum.
void KeepFourLargest(std::vector<TInfluence>& influences) {
    // stable_sort keeps message order among equal weights. Example: weights 0.4, 0.3, 0.2, 0.05,
    // 0.05 keep the first four, whose sum is 0.95, and become about 0.42, 0.32, 0.21 and 0.05.
    std::stable_sort(influences.begin(), influences.end(),
                     [](const TInfluence& a, const TInfluence& b) { return a.weight > b.weight; });
    influences.resize(4);
    const float sum = std::accumulate(influences.begin(), influences.end(), 0.0f,
                                      [](float s, const TInfluence& i) { return s + i.weight; });
    // When all four weights are zero they are left as they are, so there is no division by zero.
    if (sum == 0.0f) return;
    for (TInfluence& influence : influences)
        influence.weight /= sum;
}

TVertexSkinData SkinDataFromMessage(const TSkinDataMessage& message) {
    std::vector<TInfluence> influences = InfluencesFromMessage(message);
    // Four influences or fewer are kept as read, without renormalizing.
    if (influences.size() > 4) KeepFourLargest(influences);
    // Slots that are not written keep the defaults: no bone, weight 1 in slot 0 and 0 elsewhere. A
    // message with no influences therefore gives weight 1 on kNoBone, which skinning skips.
    TVertexSkinData record;
    for (size_t j = 0; j < influences.size(); ++j) {
        record.boneIndices[j] = influences[j].bone;
        record.weights[j] = influences[j].weight;
    }
    return record;
}

void SkinDataToMessage(const TVertexSkinData& record, TSkinDataMessage& message) {
    // Writes the entries up to the first zero weight, the same slots that skinning reads.
    for (int j = 0; j < 4 && record.weights[j] != 0.0f; ++j) {
        message.add_bone_indices(record.boneIndices[j]);
        message.add_weights(record.weights[j]);
    }
}

bool CheckSkin(const KsProtoBuf::Skin& message, const TMeshImplRef& bindPose) {
    const char* refusal = nullptr;
    // The checks run in this order and only the first failure is logged.
    if (!bindPose)
        refusal = "its mesh gives no mesh";
    else if (bindPose->GetVertexCount() != message.vertex_skin_data_size())
        refusal = "its skin records do not match the mesh's vertices";
    else if (message.bone_names_size() != message.bone_matrices_size())
        refusal = "its bone names do not match its bone matrices";
    if (refusal)
        WriteLog(
            KString::Printf("TSkinMesh : skin %s refused: %s", message.name().c_str(), refusal));
    return refusal == nullptr;
}

} // namespace

// Fields are appended without clearing the message first.
void TSkinMesh::SaveToMessage(KsProtoBuf::Skin& message) const {
    message.set_name(GetName().CStr());
    for (const TVertexSkinData& record : m_skinData)
        SkinDataToMessage(record, *message.add_vertex_skin_data());
    m_bindPose->SaveToMessage(*message.mutable_mesh());
    for (const KString& name : m_boneNames)
        message.add_bone_names(name.CStr());
    for (const TSkinBoneMatrices& bone : m_bones)
        ToMessage(bone.inverseBind, *message.add_bone_matrices());
}

TSkinMeshRef TSkinMesh::CreateFromMessage(const KString& baseName,
                                          const KsProtoBuf::Skin& message) {
    const KString name = message.name().c_str();
    std::vector<TVertexSkinData> skinData;
    for (const TSkinDataMessage& entry : message.vertex_skin_data())
        skinData.push_back(SkinDataFromMessage(entry));
    // The skin records are built before the bind-pose mesh, and the mesh before the checks,
    // because the vertex count check needs the mesh.
    const TMeshImplRef bindPose = TMeshImpl::CreateFromMessage(baseName, message.mesh());
    if (!CheckSkin(message, bindPose)) return nullptr;
    std::vector<KString> boneNames;
    for (const std::string& boneName : message.bone_names())
        boneNames.push_back(boneName.c_str());
    // The name and matrix counts were checked to be equal, so the constructor gets one name per
    // matrix.
    std::vector<TMat4> matrices(message.bone_matrices_size());
    for (int i = 0; i < message.bone_matrices_size(); ++i)
        FromMessage(message.bone_matrices(i), matrices[i]);
    auto skin = std::make_shared<TSkinMesh>(name, bindPose, skinData, matrices, boneNames);
    // Without an asset manager the skin is still returned; it is only not cached.
    if (TAssetManager* manager = TAssetManager::Instance())
        manager->Add(baseName + "<" + name + ">", skin, false);
    return skin;
}

} // namespace KS50
