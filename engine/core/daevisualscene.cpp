// The visual-scene pass: which meshes each visual scene places, under which
// nodes and with which materials; the skeleton of its skinned meshes, built
// from the node tree; one model per "scene".
#include <tinyxml.h>

#include "engine/core/daeimporter.h"
#include "engine/core/daexml.h"
#include "engine/core/skinnedmodel.h"
#include "engine/render/effect3d.h"

namespace KS50 {

namespace {

// Bit flags that SearchBoth ORs together: kMarkA once the first id has been seen in a subtree,
// kMarkB for the second, and kBothMarks when both have.
constexpr int kMarkA = 1, kMarkB = 2, kBothMarks = kMarkA | kMarkB;

// Marks a and b met in the subtree; the deepest node holding both is chosen.
int SearchBoth(const TiXmlElement& node, const std::string& a, const std::string& b,
               std::string& chosen) {
    const std::string id = DaeAttribute(&node, "id");
    int marks = (id == a ? kMarkA : 0) | (id == b ? kMarkB : 0);
    // The descent stops as soon as both ids are seen, so later siblings are not searched once the
    // answer lies below this node.
    for (const TiXmlElement* child = DaeChild(&node, "node"); child && marks != kBothMarks;
         child = DaeNext(child))
        marks |= SearchBoth(*child, a, b, chosen);
    // Children are searched before this test, so the deepest node holding both ids sets chosen
    // first, and the empty check keeps its ancestors from replacing it. A node that is itself one
    // id, with the other below it, is chosen: a = "hip" with b = "hand" under it gives "hip".
    if (marks == kBothMarks && chosen.empty()) chosen = id;
    return marks;
}

// The deepest node holding both ids within one top-level tree; empty when none.
std::string CommonAncestor(const TiXmlElement& scene, const std::string& a, const std::string& b) {
    if (a == b) return a;
    std::string chosen;
    // Only a top-level tree that returns both marks can have set chosen, so the loop stops there.
    // Ids that lie in two different top-level trees leave chosen empty.
    for (const TiXmlElement* node = DaeChild(&scene, "node"); node; node = DaeNext(node))
        if (SearchBoth(*node, a, b, chosen) == kBothMarks) break;
    return chosen;
}

// Depth first through the node and its children.
const TiXmlElement* FindNode(const TiXmlElement& parent, const std::string& id) {
    // Pre-order: a node is compared before its children, so the first match in document order
    // wins. The parent itself is never compared.
    for (const TiXmlElement* node = DaeChild(&parent, "node"); node; node = DaeNext(node)) {
        if (DaeAttribute(node, "id") == id) return node;
        if (const TiXmlElement* found = FindNode(*node, id)) return found;
    }
    return nullptr;
}

// The bound material's id for each record whose symbol the binding names.
void BindMaterials(const TiXmlElement& instance, std::vector<TDaeMeshRecord>& records,
                   size_t first) {
    const TiXmlElement* technique =
        DaeChild(DaeChild(&instance, "bind_material"), "technique_common");
    if (!technique) return;
    // Only records from first onward belong to this instance; earlier ones were bound by their own
    // instances.
    for (size_t i = first; i < records.size(); ++i)
        for (const TiXmlElement* bound = DaeChild(technique, "instance_material"); bound;
             bound = DaeNext(bound))
            if (DaeAttribute(bound, "symbol") == records[i].material.CStr()) {
                records[i].material = DaeReference(bound, "target").c_str();
                break;
            }
}

} // namespace

bool TDaeImporter::ReadVisualScenes() {
    bool result = true;
    for (const TiXmlElement* library = DaeChild(m_root, "library_visual_scenes"); library;
         library = DaeNext(library))
        for (const TiXmlElement* scene = DaeChild(library, "visual_scene"); scene;
             scene = DaeNext(scene))
            result &= ReadVisualScene(*scene);
    // Each "scene" builds at most one model, from its first instance_visual_scene. A visual scene
    // that no scene refers to is read but builds no model.
    for (const TiXmlElement* scene = DaeChild(m_root, "scene"); scene; scene = DaeNext(scene)) {
        const TiXmlElement* instance = DaeChild(scene, "instance_visual_scene");
        if (!instance) continue;
        const auto records = m_sceneRecords.find(DaeReference(instance, "url"));
        if (records != m_sceneRecords.end() && !records->second.empty())
            BuildModel(records->first, records->second);
    }
    return result;
}

// One skeleton root serves the whole visual scene.
bool TDaeImporter::ReadVisualScene(const TiXmlElement& scene) {
    std::string root;
    // The skeleton root is gathered over all top-level nodes before any node is read, because
    // ReadSceneNode hands the finished root to every controller instance. Reading in one pass
    // would give earlier nodes a partial root.
    for (const TiXmlElement* node = DaeChild(&scene, "node"); node; node = DaeNext(node))
        FindSkeletonRoot(scene, *node, root);
    const std::string id = DaeAttribute(&scene, "id");
    for (const TiXmlElement* node = DaeChild(&scene, "node"); node; node = DaeNext(node))
        ReadSceneNode(*node, id, root);
    return true;
}

void TDaeImporter::FindSkeletonRoot(const TiXmlElement& scene, const TiXmlElement& node,
                                    std::string& root) {
    for (const TiXmlElement* instance = DaeChild(&node, "instance_controller"); instance;
         instance = DaeNext(instance))
        for (const TiXmlElement* skeleton = DaeChild(instance, "skeleton"); skeleton;
             skeleton = DaeNext(skeleton)) {
            const std::string text = DaeText(skeleton);
            // The skeleton text is a reference, so its first character is dropped to get the node
            // id.
            const std::string named = text.empty() ? text : text.substr(1);
            // The first skeleton names the root, and each later one widens it to the deepest node
            // holding both. For example, "#hand" then "#hip", with hand under hip, gives hip. When
            // no node holds both, as for ids in different top-level trees, the root stays as it
            // was.
            if (root.empty()) {
                root = named;
            } else if (std::string common = CommonAncestor(scene, root, named); !common.empty()) {
                root = common;
            }
        }
    for (const TiXmlElement* child = DaeChild(&node, "node"); child; child = DaeNext(child))
        FindSkeletonRoot(scene, *child, root);
}

void TDaeImporter::ReadSceneNode(const TiXmlElement& node, const std::string& sceneId,
                                 const std::string& root) {
    const std::string id = DaeAttribute(&node, "id");
    for (const TiXmlElement* instance = DaeChild(&node, "instance_controller"); instance;
         instance = DaeNext(instance))
        ReadInstance(id, *instance, root, m_sceneRecords[sceneId]);
    // Geometry instances are given an empty root, so ReadInstance takes their records from the
    // geometry records and never resolves them as controllers.
    for (const TiXmlElement* instance = DaeChild(&node, "instance_geometry"); instance;
         instance = DaeNext(instance))
        ReadInstance(id, *instance, std::string(), m_sceneRecords[sceneId]);
    for (const TiXmlElement* child = DaeChild(&node, "node"); child; child = DaeNext(child))
        ReadSceneNode(*child, sceneId, root);
}

// Something unknown adds nothing and is no failure.
void TDaeImporter::ReadInstance(const std::string& nodeId, const TiXmlElement& instance,
                                const std::string& root, std::vector<TDaeMeshRecord>& records) {
    const std::string url = DaeReference(&instance, "url");
    // first marks where this instance's records begin, so the node id and the material binding
    // below touch only them.
    const size_t first = records.size();
    // With a skeleton root the url is resolved as a controller. Without one, even an
    // instance_controller's url is looked up among the geometry records.
    if (!root.empty()) {
        FindControllerRecords(url.c_str(), root.c_str(), records);
    } else if (const auto found = m_geometryRecords.find(url); found != m_geometryRecords.end()) {
        records.insert(records.end(), found->second.begin(), found->second.end());
    }
    for (size_t i = first; i < records.size(); ++i)
        records[i].node = nodeId.c_str();
    BindMaterials(instance, records, first);
}

// One model has one skeleton: records of a second root are left out.
void TDaeImporter::BuildModel(const std::string& sceneId,
                              const std::vector<TDaeMeshRecord>& records) {
    TQxLinkList<TModel::TModelMeshData> entries;
    KString root;
    for (const TDaeMeshRecord& record : records) {
        if (!record.mesh) continue;
        // The first record with a skeleton root fixes the model's root. Records of another root
        // are skipped, while records with no root are always kept. For example, roots "", "hip",
        // "arm", "hip" keep records 1, 2 and 4.
        if (!root.IsEmpty() && !record.skeletonRoot.IsEmpty() && root != record.skeletonRoot)
            continue;
        if (!record.skeletonRoot.IsEmpty()) root = record.skeletonRoot;
        TModel::TModelMeshData entry(record.mesh);
        T3dEffectRef effect;
        FindMaterialEffect(record.material, effect);
        entry.effect = effect;
        entry.attachment = record.node;
        entries.PushBack(entry);
    }
    TSkeletonRef skeleton;
    // A model with no rooted record keeps an empty skeleton reference.
    if (!root.IsEmpty()) FindSkeleton(root, skeleton);
    models.PushBack(std::make_shared<TSkinnedModel>(sceneId.c_str(), skeleton, entries, TMat4()));
}

bool TDaeImporter::FindSkeleton(const KString& rootId, TSkeletonRef& out) {
    const std::string id = rootId.CStr();
    // Skeletons are cached by root id, so models sharing a root share one skeleton object.
    if (const auto found = m_skeletons.find(id); found != m_skeletons.end()) {
        out = found->second;
        return true;
    }
    for (const TiXmlElement* library = DaeChild(m_root, "library_visual_scenes"); library;
         library = DaeNext(library))
        for (const TiXmlElement* scene = DaeChild(library, "visual_scene"); scene;
             scene = DaeNext(scene))
            if (const TiXmlElement* node = FindNode(*scene, id)) {
                std::vector<TBone> bones;
                ReadBone(*node, -1, bones);
                // Every path returns true. out is left as it was when no node matches or no bone
                // was read, and such misses are not cached.
                if (bones.empty()) return true;
                // bones[0] is the root node, so the skeleton takes its name, which is its sid or
                // "NOT_A_BONE".
                out = std::make_shared<TSkeleton>(bones[0].name, bones);
                m_skeletons[id] = out;
                return true;
            }
    return true;
}

// Only "matrix" transforms are read. A node without an id is dropped with its
// subtree; one without a sid is a bone named "NOT_A_BONE".
void TDaeImporter::ReadBone(const TiXmlElement& node, int32_t parent,
                            std::vector<TBone>& bones) const {
    TMat4 rest;
    // Only the first "matrix" child is read, with its translation scaled by m_unitScale. Without
    // one, the rest pose is a default TMat4.
    if (const TiXmlElement* matrix = DaeChild(&node, "matrix"))
        rest = ReadMatrixText(DaeText(matrix), m_unitScale);
    const std::string id = DaeAttribute(&node, "id");
    if (id.empty()) return;
    std::string name = DaeAttribute(&node, "sid");
    if (name.empty()) name = "NOT_A_BONE";
    // index is this bone's position, which its children record as their parent. Bones are stored
    // in pre-order, so each parent precedes its children.
    const int32_t index = static_cast<int32_t>(bones.size());
    bones.emplace_back(name.c_str(), id.c_str(), parent, rest);
    for (const TiXmlElement* child = DaeChild(&node, "node"); child; child = DaeNext(child))
        ReadBone(*child, index, bones);
}

} // namespace KS50
