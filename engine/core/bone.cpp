/*
 * Builds bones from skeleton messages and writes them back. Loading folds the message's rotation
 * quaternion and translation into one rest matrix, and saving splits that matrix again. A new bone
 * always starts unposed.
 */
#include "bone.h"

#include "engine/core/messageconversions.h"
#include "engine/core/quaternion.h"
#include "engine/core/skeleton.pb.h"

namespace KS50 {

TBone::TBone(const KString& name_, const KString& id_, int32_t parent_, const TMat4& rest)
    : restTransform(rest), name(name_), id(id_), parent(parent_) {
    // Every component is set to kUnposed, although IsPosed reads only translation.x.
    Unpose();
}

void TBone::Unpose() {
    rotation = TVec4(kUnposed, kUnposed, kUnposed, kUnposed);
    translation = TVec3(kUnposed, kUnposed, kUnposed);
    scale = TVec3(kUnposed, kUnposed, kUnposed);
}

TBone TBone::CreateFromMessage(const KsProtoBuf::Skeleton_Bone& bone) {
    TVec4 rotation;
    TVec3 translation;
    FromMessage(bone.rotation().xyzw(), rotation);
    FromMessage(bone.translation(), translation);
    TMat4 rest;
    QuatToMatrix(rotation, rest);
    // The translation goes into the fourth column, following the bone column convention rather
    // than TMat4's own layout.
    rest[0].w = translation.x;
    rest[1].w = translation.y;
    rest[2].w = translation.z;
    return TBone(bone.name().c_str(), bone.id().c_str(), bone.parent(), rest);
}

void TBone::SaveToMessage(KsProtoBuf::Skeleton_Bone& bone) const {
    bone.set_name(name.CStr());
    bone.set_id(id.CStr());
    if (parent != 0) bone.set_parent(parent);
    ToMessage(QuatFromMatrix(restTransform), *bone.mutable_rotation()->mutable_xyzw());
    ToMessage(TVec3(restTransform[0].w, restTransform[1].w, restTransform[2].w),
              *bone.mutable_translation());
}

} // namespace KS50
