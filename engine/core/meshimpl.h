#pragma once
// The mesh that owns its vertices (of exactly one kind) and its indices.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/mesh.h"

namespace KS50 {

class TMeshImpl;
using TMeshImplRef = std::shared_ptr<TMeshImpl>;

class TMeshImpl : public TMesh {
public:
    // Takes the vertices, copies the indices, then generates the normals that
    // are missing.
    TMeshImpl(const KString& name, std::unique_ptr<TNormalVertex[]> vertices, int32_t vertexCount,
              const std::vector<uint16_t>& indices, int32_t primitiveType);
    TMeshImpl(const KString& name, std::unique_ptr<TColorVertex[]> vertices, int32_t vertexCount,
              const std::vector<uint16_t>& indices, int32_t primitiveType);

    bool DoLoad() override { return GetLoadState() == kAssetLoaded; }
    // Draws through the renderer; false, drawing nothing, without indices.
    bool Draw() override;
    const uint16_t* GetIndices() const override;
    int32_t GetIndexCount() const override { return static_cast<int32_t>(m_indices.size()); }
    TNormalVertex* GetNormalVertices() override { return m_normalVertices.get(); }
    TColorVertex* GetColorVertices() override { return m_colorVertices.get(); }
    int32_t GetVertexCount() const override { return m_vertexCount; }
    void SaveToMessage(KsProtoBuf::Mesh& message) const override;

    int32_t GetPrimitiveType() const { return m_primitiveType; }
    // For triangle lists, strips and fans: every vertex with a zero normal
    // gets the normalised sum of the (unnormalised) normals of its faces.
    void GenerateNormals();

    // Builds the mesh and caches it under baseName + "<" + name + ">". Empty
    // without vertices (silently), and with one log line for an unknown
    // vertex type or an index past 65535 or past the vertices.
    static TMeshImplRef CreateFromMessage(const KString& baseName, const KsProtoBuf::Mesh& message);

private:
    TMeshImpl(const KString& name, std::unique_ptr<TNormalVertex[]> normalVertices,
              std::unique_ptr<TColorVertex[]> colorVertices, int32_t vertexCount,
              const std::vector<uint16_t>& indices, int32_t primitiveType);

    int32_t m_primitiveType;
    std::unique_ptr<TNormalVertex[]> m_normalVertices;
    std::unique_ptr<TColorVertex[]> m_colorVertices;
    std::vector<uint16_t> m_indices;
    int32_t m_vertexCount;
};

} // namespace KS50
