#pragma once
// The model with its own entry list and transform.

#include "engine/base/qxlinklist.h"
#include "engine/core/model.h"

namespace KS50 {

class TModelImpl : public TModel {
public:
    // Appends the entries in order and copies the transform; the load state
    // is left as it is.
    TModelImpl(const KString& name, const TQxList<TModelMeshData>& entries, const TMat4& transform);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TModelImpl"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TModel::IsA(id); }
    bool IsKindOf(TClassId id) const override { return IsA(id); }
    bool DoLoad() override { return GetLoadState() == kAssetLoaded; }

    // Each accessor loads the model first while its state is 0.
    TMat4 GetTransform() override;
    void Draw(TQxList<TModelMeshData>& entries, TQxList<TAnimationTrackRef>& tracks,
              const TMat4& world) override;
    TQxList<TModelMeshData>& GetMeshData() override;
    TModelMeshData* FindMeshData(const KString& name) override;
    void SaveToMessage(KsProtoBuf::Model& message) const override;

protected:
    void LoadIfNotLoaded();
    // The entry's effect, or one shared default 3D effect for an entry
    // without one: the renderer cannot draw with no effect.
    static TEffectRef EffectFor(const TModelMeshData& entry);

private:
    TQxLinkList<TModelMeshData> m_entries;
    TMat4 m_transform;
};

} // namespace KS50
