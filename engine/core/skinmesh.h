#pragma once
// A mesh that wraps a bind-pose mesh and deforms it on the processor: each
// vertex follows up to four bones of a skeleton. Bone matrices use the
// skeleton's column convention: a point p maps to M (p, 1).

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/base/matrix.h"
#include "engine/core/meshimpl.h"

namespace KsProtoBuf {
class Skin;
} // namespace KsProtoBuf

namespace KS50 {

class TSkeleton;

// The bones that move one vertex: the entries in order up to the first zero
// weight, at most four.
struct TVertexSkinData {
    static constexpr uint16_t kNoBone = 65535;
    uint16_t boneIndices[4] = {kNoBone, kNoBone, kNoBone, kNoBone};
    float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};

struct TSkinBoneMatrices {
    TMat4 inverseBind;
    // The bone's current transform times the inverse bind matrix.
    TMat4 skinning;
    // The transpose of the inverse of the skinning matrix.
    TMat4 normal;
};

class TSkinMesh;
using TSkinMeshRef = std::shared_ptr<TSkinMesh>;

class TSkinMesh : public TMesh {
public:
    // One bone record per inverse bind matrix. The bind-pose mesh must be
    // there, with one skin record per vertex and one bone name per matrix.
    TSkinMesh(const KString& name, const TMeshImplRef& bindPose,
              const std::vector<TVertexSkinData>& skinData,
              const std::vector<TMat4>& inverseBindMatrices, const std::vector<KString>& boneNames);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TSkinMesh"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TMesh::IsA(id); }
    bool IsKindOf(TClassId id) const override { return IsA(id); }
    bool DoLoad() override { return GetLoadState() == kAssetLoaded; }

    // The posed vertices once there are any, else the bind pose.
    bool Draw() override;
    const uint16_t* GetIndices() const override { return m_bindPose->GetIndices(); }
    int32_t GetIndexCount() const override { return m_bindPose->GetIndexCount(); }
    // Each makes the skinned buffer first, so the caller sees the last pose.
    TNormalVertex* GetNormalVertices() override;
    TColorVertex* GetColorVertices() override;
    int32_t GetVertexCount() const override { return m_bindPose->GetVertexCount(); }
    virtual void SaveToMessage(KsProtoBuf::Skin& message) const;
    using TMesh::SaveToMessage;

    // Copies the bind-pose vertices into the skinned buffer when there is none.
    void EnsureSkinnedBuffers();
    // Poses every vertex with the skeleton's current bone transforms.
    void Update(const TSkeleton& skeleton);
    void UpdateBoneMatrices(const TSkeleton& skeleton);
    void SkinNormalVertex(int32_t i);
    void SkinColorVertex(int32_t i);

    const TMeshImplRef& GetBindPose() const { return m_bindPose; }
    const std::vector<TVertexSkinData>& GetSkinData() const { return m_skinData; }
    const std::vector<TSkinBoneMatrices>& GetBones() const { return m_bones; }
    const std::vector<KString>& GetBoneNames() const { return m_boneNames; }

    // Builds the skin and its bind-pose mesh and caches both under baseName +
    // "<" + name + ">". Empty, with one log line, when the bind-pose mesh is
    // missing, the skin records do not match its vertices, or the bone names
    // do not match the matrices.
    static TSkinMeshRef CreateFromMessage(const KString& baseName, const KsProtoBuf::Skin& message);

private:
    // Skeleton bone numbers per bone record; kUnknownBone where the skeleton
    // has no bone of that name.
    const std::vector<uint32_t>& BoneIndicesFor(const TSkeleton& skeleton);
    // False for no bone, or a bone record that is missing or unresolved.
    bool IsUsableBone(uint16_t record) const;

    TMeshImplRef m_bindPose;
    std::vector<TVertexSkinData> m_skinData;
    std::unique_ptr<TNormalVertex[]> m_skinnedNormal;
    std::unique_ptr<TColorVertex[]> m_skinnedColor;
    std::vector<TSkinBoneMatrices> m_bones;
    std::map<KString, std::vector<uint32_t>> m_boneIndexCache;
    std::vector<KString> m_boneNames;
    // Per bone record, whether the last pose found its skeleton bone.
    std::vector<bool> m_boneResolved;
};

} // namespace KS50
