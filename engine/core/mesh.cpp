/*
 * Type queries for meshes: IsKindOf answers only for the mesh and asset identities, while IsA also
 * asks the mesh's target.
 */
#include "mesh.h"

namespace KS50 {

namespace {

bool IsMeshOrAsset(TClassId id) {
    return id == TMesh::ClassId() || id == TAsset::ClassId();
}

} // namespace

TClassId TMesh::ClassId() {
    static const char token = 0;
    return &token;
}

bool TMesh::IsA(TClassId id) const {
    if (IsMeshOrAsset(id)) return true;
    const TAssetRef target = GetTarget();
    return target && target->IsA(id);
}

bool TMesh::IsKindOf(TClassId id) const {
    return IsMeshOrAsset(id);
}

} // namespace KS50
