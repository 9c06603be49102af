#pragma once
// 3D container files: one asset per ".p3d" or ".dae" file that owns the
// cameras, meshes, models and animations read from it. Each member is also
// reachable in the asset cache under its composite name, the container's
// member base name, then "<", the member's name and ">".

#include <memory>

#include "engine/assets/animation.h"
#include "engine/assets/asset.h"
#include "engine/base/kstring.h"
#include "engine/base/qxlist.h"
#include "engine/core/camera.h"
#include "engine/core/mesh.h"
#include "engine/core/model.h"

namespace KS50 {

class TContainerFile;
using TContainerFileRef = std::shared_ptr<TContainerFile>;
using TAnimationRef = std::shared_ptr<TAnimation>;

class TContainerFile : public TAsset {
public:
    // The container cached under the name, or a new one made by the name
    // (".p3d" before ".dae", case-sensitive; any other name through the asset
    // manager), cached under it and loaded now or queued. Empty when the name
    // gives no container; an asset of another kind cached under the name is
    // refused with one log line.
    static TContainerFileRef Load(const KString& name, bool now);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TContainerFile"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }

    // The name the container was made with, options included.
    virtual KString GetName() const = 0;
    // Each list after loading the container now when its state is 0; a failed
    // container is not tried again and its lists stay empty.
    virtual TQxList<TCameraRef>& GetCameras() = 0;
    virtual TQxList<TMeshRef>& GetMeshes() = 0;
    virtual TQxList<TModelRef>& GetModels() = 0;
    virtual TQxList<TAnimationRef>& GetAnimations() = 0;
    // The first member of the list whose own name has exactly these bytes; empty when none.
    virtual TCameraRef FindCamera(const KString& name);
    virtual TMeshRef FindMesh(const KString& name);
    virtual TModelRef FindModel(const KString& name);
    virtual TAnimationRef FindAnimation(const KString& name);
    // A camera, else a mesh, else a model, else an animation of that name. A
    // member part as the asset manager hands it over ("<hull>") is read as its name.
    virtual TAssetRef FindMember(const KString& name);

    // The name without options and member part, and without a final ".dae"
    // and then a final ".p3d": "models/ship.p3d?nomip" gives "models/ship".
    KString GetMemberBaseName() const;
    // Caches every member under its composite name: cameras, meshes, models,
    // then animations, each list in order.
    void RegisterMembers();

protected:
    // The same for lists a load has just filled, read without the getters,
    // which would wait for the load that is running.
    void RegisterMembers(TQxList<TCameraRef>& cameras, TQxList<TMeshRef>& meshes,
                         TQxList<TModelRef>& models, TQxList<TAnimationRef>& animations);
};

} // namespace KS50
