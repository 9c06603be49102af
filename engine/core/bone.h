#pragma once
// One bone of a skeleton. Bone matrices use the column convention of the 3D
// data (a point p maps to M (p, 1), the translation in m[0..2][3]), the
// transpose of TMat4's own.

#include <cfloat>
#include <cstdint>

#include "engine/base/kstring.h"
#include "engine/base/matrix.h"
#include "engine/base/vector.h"

namespace KsProtoBuf {
class Skeleton_Bone;
} // namespace KsProtoBuf

namespace KS50 {

// A bone is posed exactly when translation.x differs from it.
constexpr float kUnposed = -FLT_MAX;

class TBone {
public:
    // Unposed, with the identity as its current transform.
    TBone(const KString& name, const KString& id, int32_t parent, const TMat4& restTransform);

    TMat4& GetTransform() { return transform; }
    const TMat4& GetTransform() const { return transform; }
    bool IsPosed() const { return translation.x != kUnposed; }
    void Unpose();

    // The rest transform is the rotation (field 6) with the translation (field
    // 5) in its fourth column; parent 0 when field 3 is absent.
    static TBone CreateFromMessage(const KsProtoBuf::Skeleton_Bone& bone);
    // The parent only when it is not 0; any scale in the rest transform is lost.
    void SaveToMessage(KsProtoBuf::Skeleton_Bone& bone) const;

    // In skeleton space, parents applied; written by TSkeleton::UpdateWorld.
    TMat4 transform;
    TVec4 rotation;
    TVec3 translation;
    TVec3 scale;
    // Relative to the parent, when no animation drives the bone.
    TMat4 restTransform;
    // Skin meshes find bones by name; animation channels and attachments by id.
    KString name;
    KString id;
    // -1 for a root.
    int32_t parent;
};

} // namespace KS50
