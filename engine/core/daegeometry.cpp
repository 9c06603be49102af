// The geometry pass: one mesh per primitive list of every geometry, with one
// vertex per distinct (position, normal or colour, texture) index triple.
#include <tinyxml.h>

#include <algorithm>
#include <limits>
#include <tuple>

#include "engine/base/log.h"
#include "engine/core/daeimporter.h"
#include "engine/core/daexml.h"
#include "engine/core/meshimpl.h"

namespace KS50 {

namespace {

// Indices are 16 bits wide.
constexpr size_t kMaxVertices = 65536;
// Stands in the welding key for an input the list does not have.
constexpr int32_t kAbsent = std::numeric_limits<int32_t>::min();

// Describes one primitive element kind. ReadPrimitiveList expects inputs * (perPrimitive * count +
// extra) indices for a list. For example, "trifans" with count 2 and one input expects 1 * (1 * 2
// + 2) = 4 indices, and "triangles" with count 2 and three inputs expects 3 * (3 * 2 + 0) = 18.
struct TPrimitiveKind {
    // The element name searched for under a "mesh" element.
    const char* element;
    int32_t type;         // the renderer's primitive number
    int32_t perPrimitive; // vertices per primitive
    int32_t extra;        // vertices added to the list as a whole
};

// In the order the lists are read.
constexpr TPrimitiveKind kPrimitiveKinds[] = {
    {"triangles", 4, 3, 0}, {"trifans", 6, 1, 2},   {"tristrips", 5, 1, 2},
    {"lines", 2, 2, 0},     {"linestrip", 3, 1, 1},
};

// Primitive lists the importer does not read; each one met is logged.
constexpr const char* kSkippedLists[] = {"polylist", "polygons"};

// A source of per-vertex values and the position of its index within each vertex's group of
// indices. A null accessor means the input's source is not a known float accessor, and the input
// then adds nothing to a vertex.
struct TDaeInput {
    const TDaeFloatAccessor* accessor = nullptr;
    int32_t offset = 0;
};

// Clamps a colour component into [0, 1]: 1.5 gives 1 and -0.2 gives 0. The NaN case works because
// every comparison with NaN is false.
float Component(float value) {
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f; // NaN reads 0
}

// Chosen by overload when BuildVertex builds a TNormalVertex. It copies values 0 to 2 of element
// `a` as the normal.
void SetAttribute(TNormalVertex& vertex, const TDaeFloatAccessor* normal, int32_t a) {
    vertex.nx = normal->Get(a, 0);
    vertex.ny = normal->Get(a, 1);
    vertex.nz = normal->Get(a, 2);
}

// Alpha stays 0. Components are kept within 0 to 1 for the byte conversion.
void SetAttribute(TColorVertex& vertex, const TDaeFloatAccessor* color, int32_t a) {
    vertex.color = TColor32(TColor(Component(color->Get(a, 0)), Component(color->Get(a, 1)),
                                   Component(color->Get(a, 2)), 0.0f));
}

} // namespace

// One primitive list as read from the document. The indices are interleaved, with `inputs` indices
// per vertex visit, and each input picks its slot by its offset.
struct TDaePrimitiveList {
    std::string material;
    int32_t type = 0;
    // Stays kAbsent until ReadInputs meets a VERTEX input, and ReadInputs fails the list in that
    // case.
    int32_t vertexOffset = kAbsent;
    std::map<int32_t, TDaeInput> textureSets; // by set number
    TDaeInput normal, color;
    // Counts every input element, whatever its semantic, so it is the stride of `indices`.
    int32_t inputs = 0;
    std::vector<int32_t> indices;

    // The lowest set with a known source, or none.
    TDaeInput TextureSet() const {
        // The map iterates in ascending set number, so the first entry with an accessor is the
        // lowest usable set. Sets whose source is unknown are passed over.
        for (const auto& [set, input] : textureSets)
            if (input.accessor) return input;
        // A default input has a null accessor, so the vertices get no texture coordinates.
        return TDaeInput();
    }
    // The index of `offset` in visit `vertex`. For example, visit 2 with 3 inputs and offset 1
    // reads indices[7]. The caller must keep offset < inputs, which ReadInputs checks, and vertex
    // below the visit count.
    int32_t At(size_t vertex, int32_t offset) const { return indices[vertex * inputs + offset]; }
};

namespace {

// One vertex of the assembly; the welding key and the kind decide the rest.
template <class Vertex>
Vertex BuildVertex(const TDaeFloatAccessor& positions, float scale, int32_t p,
                   const TDaeFloatAccessor* attribute, int32_t a, const TDaeInput& texture,
                   int32_t u) {
    // Fields not set below keep whatever the Vertex type starts with.
    Vertex vertex;
    // Positions are multiplied by the document's unit scale, the "meter" value read by ReadUnit,
    // which is 1 by default.
    vertex.x = scale * positions.Get(p, 0);
    vertex.y = scale * positions.Get(p, 1);
    vertex.z = scale * positions.Get(p, 2);
    // With no attribute accessor, the normal or colour is left as constructed.
    if (attribute) SetAttribute(vertex, attribute, a);
    if (texture.accessor) {
        vertex.u = texture.accessor->Get(u, 0);
        // v is flipped, so 0.25 is stored as 0.75. This happens only when the source has at least
        // two values per element; with one value, v keeps its starting value.
        if (texture.accessor->GetValueCount() >= 2) vertex.v = 1.0f - texture.accessor->Get(u, 1);
    }
    return vertex;
}

// Welds the list's vertices and builds the mesh from them; null when the
// list has more distinct vertices than 16-bit indices can name.
template <class Vertex>
TMeshImplRef CreateMesh(const TDaePrimitiveList& list, const TDaeFloatAccessor& positions,
                        float scale, const TDaeInput& attribute, const KString& name,
                        TDaePositionMap& positionMap) {
    // Uses the lowest texture set that has a source; any other sets are ignored.
    const TDaeInput texture = list.TextureSet();
    // Maps each (position, attribute, texture) index triple to its output index. kAbsent fills the
    // slot of a missing input, so visits differ only in the inputs the list has.
    std::map<std::tuple<int32_t, int32_t, int32_t>, uint16_t> welded;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    // Integer division drops a trailing partial group. For example, 18 indices with 3 inputs give
    // 6 visits. The inputs count is at least 1 here because a VERTEX input was found.
    const size_t visits = list.indices.size() / static_cast<size_t>(list.inputs);
    for (size_t v = 0; v < visits; ++v) {
        const int32_t p = list.At(v, list.vertexOffset);
        const int32_t a = attribute.accessor ? list.At(v, attribute.offset) : kAbsent;
        const int32_t u = texture.accessor ? list.At(v, texture.offset) : kAbsent;
        // Inserts a placeholder 0 only for a new triple. A repeated triple returns the entry
        // already holding its index.
        const auto [entry, added] = welded.try_emplace({p, a, u}, 0);
        if (added) {
            // The check comes before adding. With 65536 vertices already made, a new one would
            // need index 65536, which a uint16_t cannot hold, so the whole list fails and
            // AssembleMesh logs it.
            if (vertices.size() == kMaxVertices) return nullptr;
            entry->second = static_cast<uint16_t>(vertices.size());
            // One position can yield several output vertices that differ in normal, colour or
            // texture index, so each position lists every vertex made from it.
            positionMap[p].push_back(entry->second);
            vertices.push_back(
                BuildVertex<Vertex>(positions, scale, p, attribute.accessor, a, texture, u));
        }
        // Every visit appends exactly one index, whether its vertex is new or reused.
        indices.push_back(entry->second);
    }
    // The vertices are copied into an array the mesh takes ownership of.
    auto owned = std::make_unique<Vertex[]>(vertices.size());
    std::copy(vertices.begin(), vertices.end(), owned.get());
    // The mesh is named after the geometry id. The vertex count fits int32_t because it is at most
    // 65536.
    return std::make_shared<TMeshImpl>(name, std::move(owned),
                                       static_cast<int32_t>(vertices.size()), indices, list.type);
}

} // namespace

// Every mesh of every geometry is read, and a failing mesh does not stop the rest. The result is
// false if any mesh failed.
bool TDaeImporter::ReadGeometries() {
    const TiXmlElement* library = DaeChild(m_root, "library_geometries");
    bool result = true;
    for (const TiXmlElement* geometry = DaeChild(library, "geometry"); geometry;
         geometry = DaeNext(geometry)) {
        // The geometry id names each mesh made from it and keys its records.
        const std::string id = DaeAttribute(geometry, "id");
        for (const TiXmlElement* mesh = DaeChild(geometry, "mesh"); mesh; mesh = DaeNext(mesh))
            result &= ReadMesh(*mesh, id);
    }
    return result;
}

// Sources are read first so that the VERTEX positions and the list inputs can find their
// accessors. A bad source is recorded in the result but reading goes on.
bool TDaeImporter::ReadMesh(const TiXmlElement& mesh, const std::string& geometryId) {
    bool result = true;
    for (const TiXmlElement* source = DaeChild(&mesh, "source"); source; source = DaeNext(source))
        result &= m_sources.ReadSource(*source);
    const TDaeFloatAccessor* positions = ReadPositions(mesh);
    if (!positions) {
        WriteLog(KString::Printf("ERROR: Collada geometry %s has no POSITION input",
                                 geometryId.c_str()));
        // Without positions, none of this mesh's primitive lists are read.
        return false;
    }
    // Lists are taken kind by kind in table order, so all triangle lists come before fans, strips
    // and lines. Meshes are therefore added in this order, not in document order.
    for (const TPrimitiveKind& kind : kPrimitiveKinds)
        for (const TiXmlElement* list = DaeChild(&mesh, kind.element); list; list = DaeNext(list))
            result &= ReadPrimitiveList(*list, kind.type, geometryId, *positions);
    // These lists are only logged and do not change the result.
    for (const char* skipped : kSkippedLists)
        for (const TiXmlElement* list = DaeChild(&mesh, skipped); list; list = DaeNext(list))
            WriteLog(KString::Printf("Collada %s: geometry %s: skipped a %s element",
                                     m_baseName.CStr(), geometryId.c_str(), skipped));
    return result;
}

// The last POSITION input met decides, across all "vertices" elements. A later one whose source is
// not a float accessor overwrites an earlier find with null.
const TDaeFloatAccessor* TDaeImporter::ReadPositions(const TiXmlElement& mesh) const {
    const TDaeFloatAccessor* positions = nullptr;
    for (const TiXmlElement* vertices = DaeChild(&mesh, "vertices"); vertices;
         vertices = DaeNext(vertices))
        for (const TiXmlElement* input = DaeChild(vertices, "input"); input; input = DaeNext(input))
            if (DaeAttribute(input, "semantic") == "POSITION")
                positions = m_sources.FloatAccessorOf(*input);
    return positions;
}

bool TDaeImporter::ReadPrimitiveList(const TiXmlElement& list, int32_t type,
                                     const std::string& geometryId,
                                     const TDaeFloatAccessor& positions) {
    TDaePrimitiveList primitives;
    primitives.material = DaeAttribute(&list, "material");
    primitives.type = type;
    // The log reports the input count ReadInputs reached, which is 0 when the list has no inputs
    // at all.
    if (!ReadInputs(list, primitives)) {
        WriteLog(KString::Printf("ERROR: Collada geometry %s: a %s list without a VERTEX input "
                                 "or with an input offset outside its %d inputs",
                                 geometryId.c_str(), list.Value(), primitives.inputs));
        return false;
    }
    const char* text = DaeText(DaeChild(&list, "p"));
    primitives.indices = ReadIntList(text);
    // Taken before the resize, because resizing can pad an empty list with zeros and hide a
    // missing "p".
    const bool hasIndices = !primitives.indices.empty();
    // A missing or negative count reads as 0. The count is 64-bit so that the expected-length
    // product below is computed in 64 bits.
    const int64_t count = std::max(DaeIntAttribute(&list, "count", 0), 0);
    // Cuts surplus indices or pads missing ones with zero, to the length the kind and count give.
    // The length is capped by BoundedCount against the "p" text. For example, a tristrip with
    // count 1 and 2 inputs gets 2 * (1 + 2) = 6 indices.
    for (const TPrimitiveKind& kind : kPrimitiveKinds)
        if (kind.type == type)
            primitives.indices.resize(static_cast<size_t>(
                BoundedCount(primitives.inputs * (kind.perPrimitive * count + kind.extra), text)));
    // The list is empty after the resize when the count is 0.
    if (!hasIndices || primitives.indices.empty()) {
        WriteLog(KString::Printf("ERROR: Collada geometry %s: a %s list without indices",
                                 geometryId.c_str(), list.Value()));
        return false;
    }
    return AssembleMesh(primitives, geometryId, positions);
}

// Every input counts toward the indices of a vertex, used or not.
bool TDaeImporter::ReadInputs(const TiXmlElement& list, TDaePrimitiveList& primitives) const {
    std::vector<int32_t> offsets;
    for (const TiXmlElement* input = DaeChild(&list, "input"); input; input = DaeNext(input)) {
        // Inputs with unrecognised semantics still widen the index stride.
        ++primitives.inputs;
        const std::string semantic = DaeAttribute(input, "semantic");
        // A missing offset reads as 0, and so does a missing set.
        const int32_t offset = DaeIntAttribute(input, "offset", 0);
        const int32_t set = DaeIntAttribute(input, "set", 0);
        offsets.push_back(offset);
        const TDaeInput read{m_sources.FloatAccessorOf(*input), offset};
        // A later input with the same semantic and an accepted set replaces an earlier one. A
        // TEXCOORD with a negative set is ignored, while NORMAL and COLOR are taken only for a set
        // below 1.
        if (semantic == "VERTEX")
            primitives.vertexOffset = offset;
        else if (semantic == "TEXCOORD" && set >= 0)
            primitives.textureSets[set] = read;
        else if (semantic == "NORMAL" && set < 1)
            primitives.normal = read;
        else if (semantic == "COLOR" && set < 1)
            primitives.color = read;
    }
    if (primitives.vertexOffset == kAbsent) return false;
    // Every offset must lie in [0, inputs). For example, two inputs with offsets 0 and 2 fail,
    // which keeps At inside each vertex's group.
    return std::all_of(offsets.begin(), offsets.end(),
                       [&](int32_t offset) { return offset >= 0 && offset < primitives.inputs; });
}

// A colour beside a normal is dropped.
bool TDaeImporter::AssembleMesh(const TDaePrimitiveList& primitives, const std::string& geometryId,
                                const TDaeFloatAccessor& positions) {
    const KString name = geometryId.c_str();
    TDaePositionMap positionMap;
    // A list gets coloured vertices only when it has a colour source and no normal source.
    const bool colored = primitives.color.accessor && !primitives.normal.accessor;
    const TMeshImplRef mesh = colored
                                  ? CreateMesh<TColorVertex>(primitives, positions, m_unitScale,
                                                             primitives.color, name, positionMap)
                                  : CreateMesh<TNormalVertex>(primitives, positions, m_unitScale,
                                                              primitives.normal, name, positionMap);
    // CreateMesh returns null only when the list exceeds the vertex limit.
    if (!mesh) {
        WriteLog(KString::Printf("ERROR: Collada geometry %s: a list with more than %d vertices",
                                 geometryId.c_str(), static_cast<int>(kMaxVertices)));
        return false;
    }
    AddMesh(mesh, std::move(positionMap), geometryId, primitives.material);
    return true;
}

// The mesh keeps the geometry id as its own name, whatever it is cached under.
void TDaeImporter::AddMesh(const TMeshRef& mesh, TDaePositionMap positions,
                           const std::string& geometryId, const std::string& material) {
    // The position map is keyed by the mesh pointer and is looked up later through GetPositionMap.
    m_vertexMaps[mesh] = std::move(positions);
    CacheUnderNewName(geometryId, mesh);
    // The record keeps the list's material symbol, and its skeleton root and node are left empty.
    m_geometryRecords[geometryId].push_back({mesh, material.c_str(), KString(), KString()});
    meshes.PushBack(mesh);
}

} // namespace KS50
