#include "containerfileimpl.h"

namespace KS50 {

TClassId TContainerFileImpl::ClassId() {
    static const char token = 0;
    return &token;
}

TQxList<TCameraRef>& TContainerFileImpl::GetCameras() {
    LoadIfNotLoaded();
    return m_cameras;
}

TQxList<TMeshRef>& TContainerFileImpl::GetMeshes() {
    LoadIfNotLoaded();
    return m_meshes;
}

TQxList<TModelRef>& TContainerFileImpl::GetModels() {
    LoadIfNotLoaded();
    return m_models;
}

TQxList<TAnimationRef>& TContainerFileImpl::GetAnimations() {
    LoadIfNotLoaded();
    return m_animations;
}

void TContainerFileImpl::LoadIfNotLoaded() {
    // Also waits for a load already queued; a failed one is not retried.
    if (GetLoadState() == kAssetNotLoaded) LoadNow();
}

} // namespace KS50
