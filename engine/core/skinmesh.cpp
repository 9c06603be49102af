/*
 * Deforms a bind-pose mesh on the processor. Update makes a skinned copy of the bind-pose vertices
 * once, then builds each bone record's skinning and normal matrices from the skeleton, then blends
 * each vertex from its weighted bone records. Draw sends the skinned copy with the bind pose's
 * indices. The skeleton bone number for each bone record is looked up by name once per skeleton
 * name and cached.
 */
#include "skinmesh.h"

#include <algorithm>

#include "engine/core/skeleton.h"
#include "engine/render/renderer.h"

namespace KS50 {

namespace {

// Marks a bone record whose name the skeleton lacks; it is larger than any bone count, so the
// resolve test in UpdateBoneMatrices fails for it.
constexpr uint32_t kUnknownBone = UINT32_MAX;
constexpr int kMaxInfluences = 4;

TVec3 Position(const TNormalVertex& vertex) {
    return {vertex.x, vertex.y, vertex.z};
}

template <class Vertex> void SetPosition(Vertex& vertex, const TVec3& p) {
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
}

// The first three rows of a column-convention matrix, as TransformPoint3x4 reads them.
const float* Rows3x4(const TMat4& m) {
    // Returns the address of row 0's x; TransformPoint3x4 reads the three rows from there.
    return &m.rows[0].x;
}

template <class Vertex>
std::unique_ptr<Vertex[]> CopyVertices(const Vertex* source, int32_t count) {
    auto copy = std::make_unique<Vertex[]>(count);
    std::copy(source, source + count, copy.get());
    return copy;
}

} // namespace

TSkinMesh::TSkinMesh(const KString& name, const TMeshImplRef& bindPose,
                     const std::vector<TVertexSkinData>& skinData,
                     const std::vector<TMat4>& inverseBindMatrices,
                     const std::vector<KString>& boneNames)
    : TMesh(name), m_bindPose(bindPose), m_skinData(skinData), m_bones(inverseBindMatrices.size()),
      m_boneNames(boneNames), m_boneResolved(inverseBindMatrices.size(), false) {
    // Only inverseBind is set here; the skinning and normal matrices are filled by the first
    // UpdateBoneMatrices, and every record counts as unresolved until then.
    for (size_t i = 0; i < m_bones.size(); ++i)
        m_bones[i].inverseBind = inverseBindMatrices[i];
    SetLoadState(kAssetLoaded);
}

TClassId TSkinMesh::ClassId() {
    // The address of this function-local static differs from any other class's, so it serves as
    // the class id.
    static const char token = 0;
    return &token;
}

bool TSkinMesh::Draw() {
    // Until the first Update or vertex request there is no skinned copy, so the bind pose draws
    // itself.
    if (!m_skinnedNormal && !m_skinnedColor) return m_bindPose->Draw();
    if (m_bindPose->GetIndexCount() == 0) return false;
    const int32_t count = m_bindPose->GetVertexCount();
    const TVertexArray array = m_skinnedNormal ? TVertexArray(m_skinnedNormal.get(), count)
                                               : TVertexArray(m_skinnedColor.get(), count);
    TRenderer::Instance()->DrawIndexedVertices(m_bindPose->GetPrimitiveType(), array,
                                               m_bindPose->GetIndices(),
                                               m_bindPose->GetIndexCount());
    return true;
}

TNormalVertex* TSkinMesh::GetNormalVertices() {
    EnsureSkinnedBuffers();
    return m_skinnedNormal.get();
}

TColorVertex* TSkinMesh::GetColorVertices() {
    EnsureSkinnedBuffers();
    return m_skinnedColor.get();
}

void TSkinMesh::EnsureSkinnedBuffers() {
    if (m_skinnedNormal || m_skinnedColor) return;
    const int32_t count = m_bindPose->GetVertexCount();
    // Normal vertices are copied when the bind pose has them, else color vertices, so only one of
    // the two buffers exists.
    if (const TNormalVertex* source = m_bindPose->GetNormalVertices())
        m_skinnedNormal = CopyVertices(source, count);
    else
        m_skinnedColor = CopyVertices(m_bindPose->GetColorVertices(), count);
}

void TSkinMesh::Update(const TSkeleton& skeleton) {
    EnsureSkinnedBuffers();
    UpdateBoneMatrices(skeleton);
    // Vertices past the end of the skin records keep their copied bind-pose values.
    const int32_t count =
        std::min<int32_t>(m_bindPose->GetVertexCount(), static_cast<int32_t>(m_skinData.size()));
    for (int32_t i = 0; i < count; ++i) {
        if (m_skinnedNormal)
            SkinNormalVertex(i);
        else
            SkinColorVertex(i);
    }
}

void TSkinMesh::UpdateBoneMatrices(const TSkeleton& skeleton) {
    const std::vector<uint32_t>& indices = BoneIndicesFor(skeleton);
    const std::vector<TBone>& bones = skeleton.GetBones();
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const uint32_t b = i < indices.size() ? indices[i] : kUnknownBone;
        // A record whose name this skeleton lacks is flagged unresolved and keeps its old
        // matrices, which IsUsableBone then ignores.
        m_boneResolved[i] = b < bones.size();
        if (!m_boneResolved[i]) continue;
        TSkinBoneMatrices& record = m_bones[i];
        record.skinning = bones[b].transform * record.inverseBind;
        // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
        record.normal = record.skinning.Inverse().Transposed();
    }
}

void TSkinMesh::SkinNormalVertex(int32_t i) {
    const TNormalVertex& source = m_bindPose->GetNormalVertices()[i];
    TNormalVertex& target = m_skinnedNormal[i];
    const TVec3 bindPosition = Position(source);
    const TVec3 bindNormal(source.nx, source.ny, source.nz);
    TVec3 position, normal;
    const TVertexSkinData& skin = m_skinData[i];
    // The loop stops at the first zero weight or after four entries. Example: weights 0.75 and
    // 0.25 give 0.75 * p0 + 0.25 * p1, where p0 and p1 are the bind position moved by each bone's
    // skinning matrix.
    for (int j = 0; j < kMaxInfluences && skin.weights[j] != 0.0f; ++j) {
        if (!IsUsableBone(skin.boneIndices[j])) continue;
        const TSkinBoneMatrices& bone = m_bones[skin.boneIndices[j]];
        const float w = skin.weights[j];
        position += w * TransformPoint3x4(bindPosition, Rows3x4(bone.skinning));
        // Each bone's normal is normalized before it is weighted, and the blend is normalized
        // again after the loop.
        normal += w * TransformPoint3x4(bindNormal, Rows3x4(bone.normal)).Normalize();
    }
    normal.Normalize();
    SetPosition(target, position);
    target.nx = normal.x;
    target.ny = normal.y;
    target.nz = normal.z;
}

void TSkinMesh::SkinColorVertex(int32_t i) {
    const TColorVertex& source = m_bindPose->GetColorVertices()[i];
    const TVec3 bindPosition(source.x, source.y, source.z);
    TVec3 position;
    const TVertexSkinData& skin = m_skinData[i];
    for (int j = 0; j < kMaxInfluences && skin.weights[j] != 0.0f; ++j) {
        if (!IsUsableBone(skin.boneIndices[j])) continue;
        const TSkinBoneMatrices& bone = m_bones[skin.boneIndices[j]];
        position += skin.weights[j] * TransformPoint3x4(bindPosition, Rows3x4(bone.skinning));
    }
    // Only the position is rewritten; the other fields keep the bind-pose values from the copy.
    SetPosition(m_skinnedColor[i], position);
}

const std::vector<uint32_t>& TSkinMesh::BoneIndicesFor(const TSkeleton& skeleton) {
    auto cached = m_boneIndexCache.find(skeleton.GetName());
    // Entries are filled once per skeleton name; std::map keeps each stored vector in place, so
    // the returned reference stays valid as more skeletons are added.
    if (cached != m_boneIndexCache.end()) return cached->second;
    std::vector<uint32_t> indices;
    for (const KString& name : m_boneNames) {
        const auto found = skeleton.GetBonesByName().find(name);
        const bool known = found != skeleton.GetBonesByName().end() && found->second >= 0;
        indices.push_back(known ? static_cast<uint32_t>(found->second) : kUnknownBone);
    }
    return m_boneIndexCache.emplace(skeleton.GetName(), std::move(indices)).first->second;
}

bool TSkinMesh::IsUsableBone(uint16_t record) const {
    // The record number indexes this mesh's bone records, not the skeleton's bones.
    return record != TVertexSkinData::kNoBone && record < m_bones.size() && m_boneResolved[record];
}

} // namespace KS50
