/*
 * Builds, draws and serialises meshes that own one kind of vertex array and 16-bit indices.
 * CreateFromMessage checks a message's indices, converts its vertices by vertex type into a
 * TMeshImpl and registers it with the asset manager. SaveToMessage writes the same fields back, so
 * the two round-trip. Normal-vertex meshes generate their missing normals on construction, and
 * Draw hands whichever array exists to the renderer.
 */
#include "meshimpl.h"

#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"
#include "engine/core/mesh.pb.h"
#include "engine/core/messageconversions.h"
#include "engine/render/renderer.h"

namespace KS50 {

namespace {

// The first value a uint16_t cannot hold.
constexpr uint32_t kIndexLimit = 65536;

TNormalVertex NormalVertexFromMessage(const KsProtoBuf::Vertex& message) {
    TVec3 position, normal;
    TVec2 uv;
    FromMessage(message.position(), position);
    FromMessage(message.normal(), normal);
    FromMessage(message.uv(), uv);
    return {position.x, position.y, position.z, normal.x, normal.y, normal.z, uv.x, uv.y};
}

TColorVertex ColorVertexFromMessage(const KsProtoBuf::Vertex& message) {
    TVec3 position;
    TVec2 uv;
    TColorVertex vertex;
    FromMessage(message.position(), position);
    FromMessage(message.uv(), uv);
    // A colour vertex has no normal, so any normal in the message is ignored.
    FromMessage(message.color(), vertex.color);
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.u = uv.x;
    vertex.v = uv.y;
    return vertex;
}

template <class Vertex>
std::unique_ptr<Vertex[]> VerticesFromMessage(const KsProtoBuf::Mesh& message,
                                              Vertex (*convert)(const KsProtoBuf::Vertex&)) {
    // One vertex is made per message vertex, matching the count that CreateFromMessage passes to
    // the constructor.
    auto vertices = std::make_unique<Vertex[]>(message.vertices_size());
    for (int i = 0; i < message.vertices_size(); ++i)
        vertices[i] = convert(message.vertices(i));
    return vertices;
}

// Indices cut to 16 bits would draw other vertices than the file names, so a
// mesh with an index that does not fit, or that names no vertex, is refused.
bool ReadIndices(const KsProtoBuf::Mesh& message, std::vector<uint16_t>& indices) {
    const uint32_t vertexCount = static_cast<uint32_t>(message.vertices_size());
    for (uint32_t index : message.indices()) {
        // For example, with 3 vertices index 3 is refused, and with 100000 vertices index 70000 is
        // refused by the 16-bit limit.
        if (index >= kIndexLimit || index >= vertexCount) {
            WriteLog(KString::Printf("TMeshImpl : mesh %s has index %u, past its %u vertices",
                                     message.name().c_str(), index, vertexCount));
            // Indices already pushed stay in the vector; the caller discards it on false.
            return false;
        }
        indices.push_back(static_cast<uint16_t>(index));
    }
    return true;
}

void SaveVertex(const TNormalVertex& vertex, KsProtoBuf::Vertex& message) {
    ToMessage(TVec3(vertex.x, vertex.y, vertex.z), *message.mutable_position());
    ToMessage(TVec3(vertex.nx, vertex.ny, vertex.nz), *message.mutable_normal());
    ToMessage(TVec2(vertex.u, vertex.v), *message.mutable_uv());
}

void SaveVertex(const TColorVertex& vertex, KsProtoBuf::Vertex& message) {
    ToMessage(TVec3(vertex.x, vertex.y, vertex.z), *message.mutable_position());
    // No normal is written, so a colour mesh's message carries no normals.
    ToMessage(vertex.color, *message.mutable_color());
    ToMessage(TVec2(vertex.u, vertex.v), *message.mutable_uv());
}

template <class Vertex>
void SaveVertices(const Vertex* vertices, int32_t count, KsProtoBuf::Mesh& message) {
    for (int32_t i = 0; i < count; ++i)
        SaveVertex(vertices[i], *message.add_vertices());
}

} // namespace

TMeshImpl::TMeshImpl(const KString& name, std::unique_ptr<TNormalVertex[]> vertices,
                     int32_t vertexCount, const std::vector<uint16_t>& indices,
                     int32_t primitiveType)
    : TMeshImpl(name, std::move(vertices), nullptr, vertexCount, indices, primitiveType) {
    // This runs after the delegated constructor has stored the vertices and indices, which
    // GenerateNormals reads.
    GenerateNormals();
}

TMeshImpl::TMeshImpl(const KString& name, std::unique_ptr<TColorVertex[]> vertices,
                     int32_t vertexCount, const std::vector<uint16_t>& indices,
                     int32_t primitiveType)
    : TMeshImpl(name, nullptr, std::move(vertices), vertexCount, indices, primitiveType) {}

TMeshImpl::TMeshImpl(const KString& name, std::unique_ptr<TNormalVertex[]> normalVertices,
                     std::unique_ptr<TColorVertex[]> colorVertices, int32_t vertexCount,
                     const std::vector<uint16_t>& indices, int32_t primitiveType)
    : TMesh(name), m_primitiveType(primitiveType), m_normalVertices(std::move(normalVertices)),
      m_colorVertices(std::move(colorVertices)), m_indices(indices), m_vertexCount(vertexCount) {
    // A mesh is complete when built, so DoLoad only reports this state.
    SetLoadState(kAssetLoaded);
}

bool TMeshImpl::Draw() {
    if (m_indices.empty()) return false;
    // The public constructor sets exactly one array, so the normal array is used when present and
    // the colour array otherwise.
    const TVertexArray array = m_normalVertices
                                   ? TVertexArray(m_normalVertices.get(), m_vertexCount)
                                   : TVertexArray(m_colorVertices.get(), m_vertexCount);
    TRenderer::Instance()->DrawIndexedVertices(m_primitiveType, array, m_indices.data(),
                                               GetIndexCount());
    return true;
}

const uint16_t* TMeshImpl::GetIndices() const {
    return m_indices.empty() ? nullptr : m_indices.data();
}

void TMeshImpl::SaveToMessage(KsProtoBuf::Mesh& message) const {
    message.set_name(GetName().CStr());
    message.set_primitive_type(
        static_cast<KsProtoBuf::PrimitiveType>(PrimitiveToMessage(m_primitiveType)));
    // Indices are widened to the message's integer type; CreateFromMessage checks them and narrows
    // them back.
    for (uint16_t index : m_indices)
        message.add_indices(index);
    if (m_normalVertices)
        SaveVertices(m_normalVertices.get(), m_vertexCount, message);
    else
        SaveVertices(m_colorVertices.get(), m_vertexCount, message);
    // vertex_type tells CreateFromMessage which converter to use when reading the vertices back.
    message.set_vertex_type(m_normalVertices ? KsProtoBuf::VERTEX_NORMAL_UV
                                             : KsProtoBuf::VERTEX_COLOR_UV);
}

TMeshImplRef TMeshImpl::CreateFromMessage(const KString& baseName,
                                          const KsProtoBuf::Mesh& message) {
    const KString name = message.name().c_str();
    const int32_t primitive = PrimitiveFromMessage(message.primitive_type());
    // A message with no vertices returns before its indices are checked, so it logs nothing.
    if (message.vertices_size() == 0) return nullptr;
    std::vector<uint16_t> indices;
    // Indices are checked before the vertex type, so a message with both a bad index and an
    // unknown type logs only the index.
    if (!ReadIndices(message, indices)) return nullptr;
    const int32_t count = message.vertices_size();
    TMeshImplRef mesh;
    if (message.vertex_type() == KsProtoBuf::VERTEX_NORMAL_UV) {
        mesh = std::make_shared<TMeshImpl>(
            name, VerticesFromMessage(message, NormalVertexFromMessage), count, indices, primitive);
    } else if (message.vertex_type() == KsProtoBuf::VERTEX_COLOR_UV) {
        mesh = std::make_shared<TMeshImpl>(
            name, VerticesFromMessage(message, ColorVertexFromMessage), count, indices, primitive);
    } else {
        WriteLog(KString::Printf("TMeshImpl : Attempt to create a mesh with unknown vertex type %d",
                                 static_cast<int>(message.vertex_type())));
        return nullptr;
    }
    // Without an asset manager the mesh is still returned, uncached. With one, base name "Base"
    // and mesh name "Hull" give the key "Base<Hull>".
    if (TAssetManager* manager = TAssetManager::Instance())
        manager->Add(baseName + "<" + name + ">", mesh, false);
    return mesh;
}

} // namespace KS50
