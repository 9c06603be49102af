#pragma once
// Meshes grouped under one transform, each drawn with its own effect, posed
// by an optional skeleton. World matrices and the model transform are
// renderer matrices (row vectors); bones keep the skeleton's convention.

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"
#include "engine/base/matrix.h"
#include "engine/base/qxlist.h"
#include "engine/core/animationtrack.h"
#include "engine/core/mesh.h"
#include "engine/render/effect.h"

namespace KsProtoBuf {
class Model;
} // namespace KsProtoBuf

namespace KS50 {

class TModel : public TAsset {
public:
    // One mesh of a model with the effect it is drawn with.
    struct TModelMeshData {
        explicit TModelMeshData(const TMeshRef& mesh_) : mesh(mesh_) {}
        // By the address of the mesh.
        bool operator<(const TModelMeshData& other) const { return mesh < other.mesh; }

        TMeshRef mesh;
        // The id of the bone in whose frame the mesh is drawn; empty for none.
        KString attachment;
        TEffectRef effect;
        // Stored and saved; drawing does not read it.
        bool flag = true;
    };

    static TClassId ClassId();
    const char* GetClassName() const override { return "TModel"; }
    // Its own and the asset identity; otherwise the answer of its target.
    bool IsA(TClassId id) const override;
    // Its own and the asset identity only.
    bool IsKindOf(TClassId id) const override;
    void Release() override {}
    void Restore() override {}

    // The asset this model stands for; empty in every model class.
    virtual TAssetRef DoGetTarget() const { return TAssetRef(); }
    virtual TMat4 GetTransform() = 0;
    // Draws the entries under the world matrix, which is restored afterwards;
    // the model's own transform is not applied.
    virtual void Draw(TQxList<TModelMeshData>& entries, TQxList<TAnimationTrackRef>& tracks,
                      const TMat4& world) = 0;
    // The identity in every model class.
    virtual TMat4 QueryTransform() { return TMat4(); }
    virtual TQxList<TModelMeshData>& GetMeshData() = 0;
    // The first entry whose mesh has exactly this own name; null when none.
    virtual TModelMeshData* FindMeshData(const KString& name) = 0;
    virtual void SaveToMessage(KsProtoBuf::Model& message) const = 0;

    TAssetRef GetTarget() const { return DoGetTarget(); }
    // The member's own name, which container finders compare.
    const KString& GetName() const { return m_name; }

protected:
    explicit TModel(const KString& name) : m_name(name) {}

private:
    KString m_name;
};

using TModelRef = std::shared_ptr<TModel>;
using TModelMeshData = TModel::TModelMeshData;

} // namespace KS50
