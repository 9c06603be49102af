// Controllers: a "skin" wraps each mesh of its geometry in a skin mesh with up
// to four joint influences per vertex. Read on demand, once per import.
#include <tinyxml.h>

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/daeimporter.h"
#include "engine/core/daexml.h"
#include "engine/core/skinmesh.h"

namespace KS50 {

// What one "skin" says, read before its meshes are built.
struct TDaeSkin {
    // Left default-constructed when the skin has no bind_shape_matrix.
    TMat4 bindShape;
    // Accessor of the WEIGHT input; empty when there is none, and then no skin mesh is made.
    const TDaeFloatAccessor* weights = nullptr;
    // Offsets count the inputs in document order, within each tuple of v.
    int32_t weightOffset = 0;
    // Stays -1 until a JOINT input is seen; MissingPart reports it.
    int32_t jointOffset = -1;
    // Inputs per influence, which is the stride of v.
    int32_t inputs = 0;
    std::vector<int32_t> v;
    // Influences per position, in position order.
    std::vector<int32_t> vcount;
    const TDaeNameAccessor* jointNames = nullptr;
    const TDaeFloatAccessor* invBind = nullptr;
};

namespace {

// A (weight, joint) pair; joints compare as their 16-bit values.
using TInfluence = std::pair<float, uint16_t>;

// The first "input" child with that semantic.
const TiXmlElement* InputOf(const TiXmlElement* parent, const char* semantic) {
    for (const TiXmlElement* input = DaeChild(parent, "input"); input; input = DaeNext(input))
        if (DaeAttribute(input, "semantic") == semantic) return input;
    return nullptr;
}

// Nothing when a part the skin cannot do without is missing.
const char* MissingPart(const TiXmlElement& skin, const TDaeSkin& read) {
    // The checks run in this order, so only the first missing part is logged.
    if (!DaeChild(&skin, "vertex_weights")) return "vertex_weights";
    if (read.jointOffset < 0) return "a JOINT input";
    if (!DaeChild(&skin, "joints")) return "joints";
    if (!read.jointNames) return "joint names";
    return nullptr;
}

// Largest weight first, equal weights by the larger joint.
void SortInfluences(std::vector<TInfluence>& influences) {
    std::sort(influences.begin(), influences.end(), [](const TInfluence& a, const TInfluence& b) {
        // Ties go to the larger joint: (0.5, 3) and (0.5, 7) sort as 7, then 3.
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
}

// The four largest influences divided by their sum; false (the record left
// as it is) when they sum to 0.
bool KeepInfluences(std::vector<TInfluence> influences, TVertexSkinData& data) {
    // Taken by value so the caller's list stays intact for the next vertex of the same position.
    SortInfluences(influences);
    // Beyond four, the smallest weights are dropped; with fewer than four, the remaining slots
    // keep what the record held.
    const size_t kept = std::min<size_t>(influences.size(), 4);
    float sum = 0.0f;
    for (size_t k = 0; k < kept; ++k)
        sum += influences[k].first;
    if (!(sum != 0.0f)) return false;
    // Weights 0.6, 0.3, 0.2, 0.1 and 0.05 keep the first four, which sum to 1.2, and store 0.5,
    // 0.25, 0.1667 and 0.0833.
    for (size_t k = 0; k < kept; ++k) {
        data.boneIndices[k] = influences[k].second;
        data.weights[k] = influences[k].first / sum;
    }
    return true;
}

// The influences of each position, handed to every vertex made from it.
// False when "v" ends before vcount says.
bool FillSkinData(const TDaeSkin& skin, const TDaePositionMap& positions, int32_t jointCount,
                  std::vector<TVertexSkinData>& data) {
    // Index into v of the current position's first tuple.
    size_t at = 0;
    for (size_t i = 0; i < skin.vcount.size(); ++i) {
        const int64_t n = skin.vcount[i];
        // The bound is checked in 64 bits; with 3 influences and 2 inputs, a position needs 6 more
        // entries of v.
        if (n < 0 ||
            static_cast<int64_t>(at) + n * skin.inputs > static_cast<int64_t>(skin.v.size()))
            return false;
        std::vector<TInfluence> influences;
        for (int64_t j = 0; j < n; ++j) {
            const size_t pair = at + static_cast<size_t>(j * skin.inputs);
            // Both offsets are below inputs, so each read stays inside the tuple span checked
            // above.
            const int32_t joint = skin.v[pair + skin.jointOffset];
            // A joint outside the names binds to no bone, as -1 does.
            const bool known = joint >= 0 && joint < jointCount;
            influences.emplace_back(skin.weights->Get(skin.v[pair + skin.weightOffset], 0),
                                    known ? static_cast<uint16_t>(joint)
                                          : TVertexSkinData::kNoBone);
        }
        // A position that no vertex was made from is skipped, but its tuples are still passed over
        // below, which keeps later positions aligned.
        if (const auto found = positions.find(static_cast<int32_t>(i)); found != positions.end())
            for (int32_t vertex : found->second)
                if (vertex >= 0 && vertex < static_cast<int32_t>(data.size()))
                    KeepInfluences(influences, data[vertex]);
        at += static_cast<size_t>(n * skin.inputs);
    }
    return true;
}

// Inverse bind matrices at the document's unit, with the bind shape applied first.
std::vector<TMat4> InverseBindMatrices(const TDaeSkin& skin, float unitScale) {
    // One matrix per element of the INV_BIND_MATRIX accessor.
    std::vector<TMat4> matrices(skin.invBind->GetElementCount());
    ReadMatrices(*skin.invBind, 1.0f, matrices);
    for (TMat4& matrix : matrices) {
        // The translation is scaled on the bind matrix, which is the inverse, and then inverted
        // back: with unitScale 0.01, a joint 100 units out ends up 1 unit out.
        if (unitScale != 1.0f) {
            TMat4 bind = matrix.Inverse();
            for (int r = 0; r < 3; ++r)
                bind[r].w *= unitScale;
            matrix = bind.Inverse();
        }
        matrix = matrix * skin.bindShape;
    }
    return matrices;
}

std::vector<KString> JointNames(const TDaeNameAccessor& accessor) {
    std::vector<KString> names;
    for (size_t i = 0; i < accessor.GetElementCount(); ++i)
        names.push_back(accessor.Get(static_cast<int64_t>(i), 0).c_str());
    return names;
}

} // namespace

bool TDaeImporter::FindControllerRecords(const KString& controllerId, const KString& skeletonRoot,
                                         std::vector<TDaeMeshRecord>& out) {
    const std::string id = controllerId.CStr();
    bool result = true;
    // Each controller is read once; later requests copy its cached records.
    if (!m_controllerRecords.count(id)) {
        const TiXmlElement* found = nullptr;
        for (const TiXmlElement* library = DaeChild(m_root, "library_controllers");
             library && !found; library = DaeNext(library))
            for (const TiXmlElement* controller = DaeChild(library, "controller");
                 controller && !found; controller = DaeNext(controller))
                if (DaeAttribute(controller, "id") == id) found = controller;
        if (!found) return false;
        result = ReadController(*found, id);
        // When reading left no records for the id, nothing is cached, so a later request searches
        // for the controller and reads it again.
        if (!m_controllerRecords.count(id)) return result;
    }
    // The record is a copy, so the skeleton root set here never reaches the cache.
    for (TDaeMeshRecord record : m_controllerRecords[id]) {
        record.skeletonRoot = skeletonRoot;
        out.push_back(record);
    }
    // Once records exist this returns true, even if some skins of the controller failed.
    return true;
}

bool TDaeImporter::ReadController(const TiXmlElement& controller, const std::string& controllerId) {
    const TiXmlElement* skin = DaeChild(&controller, "skin");
    if (!skin) return false;
    // A skin whose source names no geometry read so far fails without a log line.
    const auto geometry = m_geometryRecords.find(DaeReference(skin, "source"));
    if (geometry == m_geometryRecords.end()) return false;
    bool result = true;
    // A copy: reading may add records while this walks them.
    const std::vector<TDaeMeshRecord> records = geometry->second;
    for (const TDaeMeshRecord& record : records)
        result &= ReadSkin(*skin, record, controllerId);
    return result;
}

bool TDaeImporter::ReadSkin(const TiXmlElement& element, const TDaeMeshRecord& record,
                            const std::string& controllerId) {
    bool result = true;
    // This runs once per mesh record, so the skin's sources are read again for each record.
    for (const TiXmlElement* source = DaeChild(&element, "source"); source;
         source = DaeNext(source))
        result &= m_sources.ReadSource(*source);
    TDaeSkin skin;
    if (const TiXmlElement* shape = DaeChild(&element, "bind_shape_matrix"))
        skin.bindShape = ReadMatrixText(DaeText(shape), m_unitScale);
    const TiXmlElement* weights = DaeChild(&element, "vertex_weights");
    for (const TiXmlElement* input = DaeChild(weights, "input"); input; input = DaeNext(input)) {
        const std::string semantic = DaeAttribute(input, "semantic");
        // Inputs JOINT then WEIGHT give jointOffset 0, weightOffset 1 and inputs 2.
        if (semantic == "JOINT") skin.jointOffset = skin.inputs;
        if (semantic == "WEIGHT") {
            skin.weightOffset = skin.inputs;
            skin.weights = m_sources.FloatAccessorOf(*input);
        }
        ++skin.inputs;
    }
    const TiXmlElement* vcount = DaeChild(weights, "vcount");
    const TiXmlElement* v = DaeChild(weights, "v");
    // Without vcount or v, the mesh stays unskinned and nothing is logged.
    if (!vcount || !v) return result;
    skin.v = ReadIntList(DaeText(v));
    skin.vcount = ReadIntList(DaeText(vcount), DaeIntAttribute(weights, "count", 0));
    const TiXmlElement* joints = DaeChild(&element, "joints");
    if (const TiXmlElement* input = InputOf(joints, "JOINT"))
        skin.jointNames = m_sources.NameAccessorOf(*input);
    if (const TiXmlElement* input = InputOf(joints, "INV_BIND_MATRIX"))
        skin.invBind = m_sources.FloatAccessorOf(*input);
    // The missing part is logged, but the result of reading the sources is still returned.
    if (const char* missing = MissingPart(element, skin)) {
        WriteLog(KString::Printf("ERROR: Collada controller %s: a skin without %s",
                                 controllerId.c_str(), missing));
        return result;
    }
    // Missing inverse bind matrices or weights skip the skin silently.
    if (!skin.invBind || !skin.weights) return result;
    return AddSkinMesh(skin, record, controllerId) && result;
}

// Joint names and inverse bind matrices pair up, as a skin mesh needs.
bool TDaeImporter::AddSkinMesh(const TDaeSkin& skin, const TDaeMeshRecord& record,
                               const std::string& controllerId) {
    const std::vector<TMat4> inverseBinds = InverseBindMatrices(skin, m_unitScale);
    const std::vector<KString> names = JointNames(*skin.jointNames);
    // Joint i uses inverse bind matrix i, so the counts must match.
    if (names.size() != inverseBinds.size()) {
        WriteLog(KString::Printf("ERROR: Collada controller %s: %d joint names for %d inverse "
                                 "bind matrices",
                                 controllerId.c_str(), static_cast<int>(names.size()),
                                 static_cast<int>(inverseBinds.size())));
        return false;
    }
    const TMeshImplRef mesh = std::static_pointer_cast<TMeshImpl>(record.mesh);
    // One record per vertex; vertices that no position reaches keep their default record.
    std::vector<TVertexSkinData> data(static_cast<size_t>(mesh->GetVertexCount()));
    if (!FillSkinData(skin, GetPositionMap(record.mesh), static_cast<int32_t>(names.size()),
                      data)) {
        WriteLog(KString::Printf("ERROR: Collada controller %s: its \"v\" ends before its "
                                 "vcount does",
                                 controllerId.c_str()));
        return false;
    }
    const auto skinMesh =
        std::make_shared<TSkinMesh>(controllerId.c_str(), mesh, data, inverseBinds, names);
    CacheUnderNewName(controllerId, skinMesh);
    // Cached with the source mesh's material and two empty strings; FindControllerRecords fills in
    // the skeleton root for each request.
    m_controllerRecords[controllerId].push_back({skinMesh, record.material, KString(), KString()});
    // The skin mesh is also published among the import's meshes.
    meshes.PushBack(skinMesh);
    return true;
}

} // namespace KS50
