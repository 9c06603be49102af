#pragma once
// The model that every loader builds: a model with its own copy of a
// skeleton, which each draw poses from the animation tracks.

#include "engine/core/modelimpl.h"
#include "engine/core/skeleton.h"

namespace KS50 {

class TSkinnedModel;
using TSkinnedModelRef = std::shared_ptr<TSkinnedModel>;

class TSkinnedModel : public TModelImpl {
public:
    // Keeps a copy of the skeleton (when there is one), so that every model
    // poses its own; loaded from the start.
    TSkinnedModel(const KString& name, const TSkeletonRef& skeleton,
                  const TQxList<TModelMeshData>& entries, const TMat4& transform);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TSkinnedModel"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TModelImpl::IsA(id); }

    TMat4 QueryTransform() override;
    // Poses the skeleton, then draws each mesh through it; without a
    // skeleton, as TModelImpl.
    void Draw(TQxList<TModelMeshData>& entries, TQxList<TAnimationTrackRef>& tracks,
              const TMat4& world) override;
    // The skeleton first, then as TModelImpl.
    void SaveToMessage(KsProtoBuf::Model& message) const override;

    const TSkeletonRef& GetSkeleton() const { return m_skeleton; }

    // For a Model message with a skeleton: builds the model and caches it
    // under baseName + "<" + name + ">".
    static TSkinnedModelRef CreateFromMessage(const KString& baseName,
                                              const KsProtoBuf::Model& message);

private:
    TSkeletonRef m_skeleton;
};

// For a Model message without a skeleton: no model.
TModelRef CreateEmptyModel(const KString& baseName, const KsProtoBuf::Model& message);
// One entry per MeshData whose mesh is cached under the container's key, in
// order; the flag false when absent; the label is not read.
TQxLinkList<TModelMeshData> BuildModelMeshData(const KString& baseName,
                                               const KsProtoBuf::Model& message);
// The mesh cached under baseName + "<" + meshName + ">"; empty when there is
// none or the asset there is not a mesh.
TMeshRef FindContainerMesh(const KString& baseName, const KString& meshName);

} // namespace KS50
