#pragma once
// A named, ordered set of bones (parents before children), posed from
// weighted animation tracks, turned into one transform per bone and used to
// draw a model's meshes.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/base/qxlist.h"
#include "engine/core/3danimation.h"
#include "engine/core/animationtrack.h"
#include "engine/core/bone.h"
#include "engine/core/mesh.h"

namespace KsProtoBuf {
class Skeleton;
} // namespace KsProtoBuf

namespace KS50 {

class TSkeleton;
using TSkeletonRef = std::shared_ptr<TSkeleton>;

class TSkeleton : public std::enable_shared_from_this<TSkeleton> {
public:
    // Copies the bones, maps their names and ids (a later bone wins), then
    // computes the transforms. A parent index that is not -1 or a bone's
    // index is read as -1, with one log line.
    TSkeleton(const KString& name, const std::vector<TBone>& bones);
    // Copies everything as it stands, pose and transforms included.
    TSkeleton(const TSkeleton& other) = default;

    static TSkeletonRef CreateFromMessage(const KsProtoBuf::Skeleton& skeleton);
    void SaveToMessage(KsProtoBuf::Skeleton& skeleton) const;

    // Recomputes every bone's transform from its pose or rest transform;
    // returns the bone count.
    int32_t UpdateWorld();
    // Sets every bone's pose from the weighted tracks; a bone that no track
    // reaches, or whose weights sum to 0, is unposed. Transforms are left
    // for UpdateWorld.
    void Pose(TQxList<TAnimationTrackRef>& tracks);
    // Draws the mesh, in the frame of the bone whose id is the attachment when
    // there is one, posing a skin mesh first; the world matrix is restored.
    bool DrawMesh(const TMeshRef& mesh, const KString& attachment);

    const KString& GetName() const { return m_name; }
    const std::vector<TBone>& GetBones() const { return m_bones; }
    std::vector<TBone>& GetBones() { return m_bones; }
    const std::map<KString, int32_t>& GetBonesByName() const { return m_bonesByName; }
    const std::map<KString, int32_t>& GetBonesById() const { return m_bonesById; }

private:
    void PoseBone(TBone& bone, TQxList<TAnimationTrackRef>& tracks);

    KString m_name;
    std::vector<TBone> m_bones;
    std::map<KString, int32_t> m_bonesByName;
    std::map<KString, int32_t> m_bonesById;
};

// The animation itself when it is a 3D animation, else the same search on the
// asset it drives; empty when the chain ends.
T3dAnimationRef Find3dAnimation(TAnimation* animation);

} // namespace KS50
