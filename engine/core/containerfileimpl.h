#pragma once
// The container with its four member lists. Only loaders append to them, and
// nothing leaves them before the container dies: the lists keep the members
// alive, while the asset cache only names them.

#include "engine/base/qxlinklist.h"
#include "engine/core/containerfile.h"

namespace KS50 {

class TContainerFileImpl : public TContainerFile {
public:
    static TClassId ClassId();
    const char* GetClassName() const override { return "TContainerFileImpl"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TContainerFile::IsA(id); }

    // A container holds no device resources.
    void Release() override {}
    void Restore() override {}

    TQxList<TCameraRef>& GetCameras() override;
    TQxList<TMeshRef>& GetMeshes() override;
    TQxList<TModelRef>& GetModels() override;
    TQxList<TAnimationRef>& GetAnimations() override;

protected:
    TContainerFileImpl() = default;

    // Declared in the reverse of the order they are released in.
    TQxLinkList<TCameraRef> m_cameras;
    TQxLinkList<TMeshRef> m_meshes;
    TQxLinkList<TModelRef> m_models;
    TQxLinkList<TAnimationRef> m_animations;

private:
    void LoadIfNotLoaded();
};

} // namespace KS50
