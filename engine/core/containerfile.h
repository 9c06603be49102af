#pragma once
// 3D container files: one asset per ".p3d" or ".dae" file that owns the
// cameras, meshes, models and animations read from it. For now only the
// entry points the asset manager calls.

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TContainerFile;
using TContainerFileRef = std::shared_ptr<TContainerFile>;

class TContainerFile : public TAsset {
public:
    // The container for a name. No 3D files are read yet: logs the name and
    // answers an empty reference.
    static TContainerFileRef Load(const KString& name, bool now);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TContainerFile"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }
    // The first camera, mesh, model or animation of that name; empty when none has it.
    virtual TAssetRef FindMember(const KString& name);
};

} // namespace KS50
