/*
 * Draws models whose meshes follow a skeleton, and builds them from Model messages. On every Draw
 * each model poses its own copy of the skeleton and recomputes the bone transforms. It then draws
 * every mesh entry through the skeleton under the caller's world matrix and restores the
 * renderer's matrix afterwards. Mesh entries are found in the asset manager under the container's
 * key, so the meshes must be cached before the model is built.
 */
#include "skinnedmodel.h"

#include "engine/assets/assetmanager.h"
#include "engine/core/messageconversions.h"
#include "engine/core/model.pb.h"
#include "engine/render/renderer.h"

namespace KS50 {

TSkinnedModel::TSkinnedModel(const KString& name, const TSkeletonRef& skeleton,
                             const TQxList<TModelMeshData>& entries, const TMat4& transform)
    : TModelImpl(name, entries, transform),
      m_skeleton(skeleton ? std::make_shared<TSkeleton>(*skeleton) : nullptr) {
    SetLoadState(kAssetLoaded);
}

TClassId TSkinnedModel::ClassId() {
    static const char token = 0;
    return &token;
}

TMat4 TSkinnedModel::QueryTransform() {
    LoadIfNotLoaded();
    return TMat4();
}

void TSkinnedModel::Draw(TQxList<TModelMeshData>& entries, TQxList<TAnimationTrackRef>& tracks,
                         const TMat4& world) {
    LoadIfNotLoaded();
    if (!m_skeleton) {
        TModelImpl::Draw(entries, tracks, world);
        return;
    }
    m_skeleton->Pose(tracks);
    // Pose leaves the transforms alone, so UpdateWorld must run before any mesh is drawn.
    m_skeleton->UpdateWorld();
    TRenderer* renderer = TRenderer::Instance();
    TMat4 saved;
    renderer->GetWorldMatrix(saved);
    // DrawMesh places attached meshes relative to this world matrix.
    renderer->SetWorldMatrix(world);
    for (auto it = entries.Begin(); it != entries.End(); ++it) {
        renderer->SetEffect(EffectFor(*it));
        m_skeleton->DrawMesh(it->mesh, it->attachment);
    }
    renderer->SetWorldMatrix(saved);
}

void TSkinnedModel::SaveToMessage(KsProtoBuf::Model& message) const {
    if (m_skeleton) m_skeleton->SaveToMessage(*message.mutable_skeleton());
    TModelImpl::SaveToMessage(message);
}

TSkinnedModelRef TSkinnedModel::CreateFromMessage(const KString& baseName,
                                                  const KsProtoBuf::Model& message) {
    // In protobuf an unset skeleton field reads as the default message, which would give a
    // skeleton with no bones.
    const TSkeletonRef skeleton = TSkeleton::CreateFromMessage(message.skeleton());
    const TQxLinkList<TModelMeshData> entries = BuildModelMeshData(baseName, message);
    TMat4 transform;
    FromMessage(message.transform(), transform);
    const KString name = message.name().c_str();
    auto model = std::make_shared<TSkinnedModel>(name, skeleton, entries, transform);
    if (TAssetManager* manager = TAssetManager::Instance())
        manager->Add(baseName + "<" + name + ">", model, false);
    return model;
}

TModelRef CreateEmptyModel(const KString&, const KsProtoBuf::Model&) {
    return nullptr;
}

TQxLinkList<TModelMeshData> BuildModelMeshData(const KString& baseName,
                                               const KsProtoBuf::Model& message) {
    TQxLinkList<TModelMeshData> entries;
    for (const KsProtoBuf::Model::MeshData& data : message.meshes()) {
        const TMeshRef mesh = FindContainerMesh(baseName, data.mesh().c_str());
        // A mesh that is not found in the cache is dropped without a log line.
        if (!mesh) continue;
        TModelMeshData entry(mesh);
        entry.flag = data.flag();
        if (data.has_effect()) entry.effect = TEffect::CreateFromMessage(baseName, data.effect());
        entries.PushBack(entry);
    }
    return entries;
}

TMeshRef FindContainerMesh(const KString& baseName, const KString& meshName) {
    TAssetManager* manager = TAssetManager::Instance();
    if (!manager) return nullptr;
    // The cast gives an empty pointer when the cached asset is not a mesh.
    return std::dynamic_pointer_cast<TMesh>(manager->Find(baseName + "<" + meshName + ">"));
}

} // namespace KS50
