/*
 * Gives TAnimation a class identity, the address of a static token, and answers identity checks
 * for itself and its asset base.
 */
#include "animation.h"

namespace KS50 {

TClassId TAnimation::ClassId() {
    static const char token = 0;
    return &token;
}

namespace {

bool IsAnimationOrAsset(TClassId id) {
    return id == TAnimation::ClassId() || id == TAsset::ClassId();
}

} // namespace

bool TAnimation::IsA(TClassId id) const {
    if (IsAnimationOrAsset(id)) return true;
    const TAssetRef target = GetTarget();
    // A null target answers false.
    return target && target->IsA(id);
}

bool TAnimation::IsKindOf(TClassId id) const {
    return IsAnimationOrAsset(id);
}

void TAnimation::SaveToMessage(KsProtoBuf::SkeletalAnimation&) const {}

} // namespace KS50
