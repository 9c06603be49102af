/*
 * Class identity for models: a model answers to its own identity and to the asset identity.
 */
#include "model.h"

namespace KS50 {

namespace {

bool IsModelOrAsset(TClassId id) {
    return id == TModel::ClassId() || id == TAsset::ClassId();
}

} // namespace

// The address of a function-local static is unique to this class, so it serves as the identity
// token.
TClassId TModel::ClassId() {
    static const char token = 0;
    return &token;
}

bool TModel::IsA(TClassId id) const {
    if (IsModelOrAsset(id)) return true;
    const TAssetRef target = GetTarget();
    // The target's answer is consulted only when GetTarget returns an asset.
    return target && target->IsA(id);
}

bool TModel::IsKindOf(TClassId id) const {
    return IsModelOrAsset(id);
}

} // namespace KS50
