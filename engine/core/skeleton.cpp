/*
 * Poses a skeleton's bones from weighted animation tracks and turns each pose into one transform
 * per bone. Pose sets or clears each bone's rotation, translation and scale. UpdateWorld then
 * walks the bones in vector order, so a parent's transform is ready before its children read it.
 * DrawMesh uses those transforms to place attached meshes and to deform skin meshes. The
 * constructor fills the name and id maps once, with indices into the bone vector.
 */
#include "skeleton.h"

#include "engine/base/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/skeleton.pb.h"
#include "engine/core/skinmesh.h"
#include "engine/render/renderer.h"

namespace KS50 {

namespace {

// Translation goes in the w of the first three rows, which is the fourth column, since a point p
// maps to M (p, 1).
void SetColumnTranslation(TMat4& m, const TVec3& t) {
    m[0].w = t.x;
    m[1].w = t.y;
    m[2].w = t.z;
}

// The bone's own posed transform; a root's scale is not applied.
TMat4 PosedLocal(const TBone& bone, bool applyScale) {
    TMat4 local;
    QuatToMatrix(bone.rotation, local);
    // Scaling column c by scale c gives R times S, so scale acts before rotation; the translation
    // is set afterwards and is never scaled.
    if (applyScale) {
        const float scale[3] = {bone.scale.x, bone.scale.y, bone.scale.z};
        for (int r = 0; r < 3; ++r) {
            local[r].x *= scale[0];
            local[r].y *= scale[1];
            local[r].z *= scale[2];
        }
    }
    SetColumnTranslation(local, bone.translation);
    return local;
}

} // namespace

TSkeleton::TSkeleton(const KString& name, const std::vector<TBone>& bones)
    : m_name(name), m_bones(bones) {
    const int32_t count = static_cast<int32_t>(m_bones.size());
    for (int32_t i = 0; i < count; ++i) {
        TBone& bone = m_bones[i];
        // Clamping a bad parent to -1 keeps UpdateWorld from indexing outside the bone vector.
        if (bone.parent < -1 || bone.parent >= count) {
            WriteLog(KString::Printf("TSkeleton : bone %s of %s has parent %d of %d bones; read "
                                     "as a root",
                                     bone.name.CStr(), m_name.CStr(), bone.parent, count));
            bone.parent = -1;
        }
        m_bonesByName[bone.name] = i;
        m_bonesById[bone.id] = i;
    }
    UpdateWorld();
}

TSkeletonRef TSkeleton::CreateFromMessage(const KsProtoBuf::Skeleton& skeleton) {
    std::vector<TBone> bones;
    for (const KsProtoBuf::Skeleton_Bone& bone : skeleton.bones())
        bones.push_back(TBone::CreateFromMessage(bone));
    return std::make_shared<TSkeleton>(skeleton.name().c_str(), bones);
}

void TSkeleton::SaveToMessage(KsProtoBuf::Skeleton& skeleton) const {
    skeleton.set_name(m_name.CStr());
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const int at = static_cast<int>(i);
        // Bone entries already in the message are overwritten in place and only the remaining
        // bones are appended; entries past the bone count are left as they were.
        m_bones[i].SaveToMessage(at < skeleton.bones_size() ? *skeleton.mutable_bones(at)
                                                            : *skeleton.add_bones());
    }
}

int32_t TSkeleton::UpdateWorld() {
    for (TBone& bone : m_bones) {
        const bool root = bone.parent < 0;
        const TMat4 local = bone.IsPosed() ? PosedLocal(bone, !root) : bone.restTransform;
        // Example: bone 2 with parent 0 gets bones[0].transform * local, which is current only
        // when bone 0 comes earlier in the vector.
        bone.transform = root ? local : m_bones[bone.parent].transform * local;
    }
    return static_cast<int32_t>(m_bones.size());
}

void TSkeleton::Pose(TQxList<TAnimationTrackRef>& tracks) {
    for (auto it = tracks.Begin(); it != tracks.End(); ++it) {
        TAnimationTrack& track = **it;
        if (track.GetAnimation() && track.weight != 0.0f) track.BeginPose();
    }
    for (TBone& bone : m_bones)
        PoseBone(bone, tracks);
}

// Quaternions are summed as they come, without aligning their signs.
void TSkeleton::PoseBone(TBone& bone, TQxList<TAnimationTrackRef>& tracks) {
    TVec4 q;
    TVec3 t, s;
    float total = 0.0f;
    for (auto it = tracks.Begin(); it != tracks.End(); ++it) {
        TAnimationTrack& track = **it;
        const T3dAnimationRef animation = Find3dAnimation(track.GetAnimation().get());
        if (!animation || track.weight == 0.0f) continue;
        TVec4 rotation;
        TVec3 translation, scale;
        // A track whose Evaluate fails for this bone id adds no weight.
        if (!animation->Evaluate(bone.id, track.GetTime(), rotation, translation, scale)) continue;
        const float w = track.weight;
        total += w;
        q += w * rotation;
        t += w * translation;
        s += w * scale;
    }
    if (total == 0.0f) {
        bone.Unpose();
        return;
    }
    // The rotation sum is normalized rather than divided by the total, because dividing would not
    // change its direction; translation and scale are weighted means. Example: weights 1 and 3
    // with translations (0,0,0) and (4,0,0) give (12,0,0) / 4 = (3,0,0).
    bone.rotation = q.Normalize();
    bone.translation = t /= total;
    bone.scale = s /= total;
}

bool TSkeleton::DrawMesh(const TMeshRef& mesh, const KString& attachment) {
    TRenderer* renderer = TRenderer::Instance();
    const auto bone = attachment.IsEmpty() ? m_bonesById.end() : m_bonesById.find(attachment);
    const bool attached = bone != m_bonesById.end();
    TMat4 world;
    if (attached) {
        renderer->GetWorldMatrix(world);
        renderer->SetWorldMatrix(m_bones[bone->second].transform.Transposed() * world);
    }
    // The class id test avoids the dynamic_cast for other meshes; a skin mesh is deformed with the
    // current bone transforms before it draws.
    if (mesh->IsA(TSkinMesh::ClassId()))
        if (auto* skin = dynamic_cast<TSkinMesh*>(mesh.get())) skin->Update(*this);
    const bool drawn = mesh->Draw();
    if (attached) renderer->SetWorldMatrix(world);
    return drawn;
}

T3dAnimationRef Find3dAnimation(TAnimation* animation) {
    if (!animation) return nullptr;
    if (animation->IsKindOf(T3dAnimation::ClassId()))
        return std::static_pointer_cast<T3dAnimation>(animation->weak_from_this().lock());
    const TAssetRef target = animation->GetTarget();
    if (!target || !target->IsKindOf(TAnimation::ClassId())) return nullptr;
    return Find3dAnimation(static_cast<TAnimation*>(target.get()));
}

} // namespace KS50
