#pragma once
// The COLLADA importer: a transient object that reads a parsed document's
// libraries into meshes, models and animations for a container to publish.
// Its passes run in the constructor, each ANDing its result into ok; images,
// effects and materials are read on the first material look-up.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/base/qxlinklist.h"
#include "engine/core/containerfile.h"
#include "engine/core/daesources.h"
#include "engine/core/skeleton.h"
#include "engine/render/texture.h"

class TiXmlElement;

namespace KS50 {

struct TAnimationChannel;
class T3dEffect;
struct TDaePrimitiveList;
struct TDaeSkin;
using T3dEffectRef = std::shared_ptr<T3dEffect>;

// One mesh placed in a scene or made by a geometry or a skin.
struct TDaeMeshRecord {
    TMeshRef mesh;
    KString material;     // the material symbol, later the material id
    KString skeletonRoot; // id of the node whose subtree is the mesh's skeleton
    KString node;         // id of the node that instances the mesh
};

// A texture with the filter (0 point, 1 linear) and address modes (0 clamp,
// 1 wrap, 2 mirror) of a "sampler2D"; -1 in a record no sampler filled.
struct TDaeSampler {
    TTextureRef texture;
    int32_t filter = -1;
    int32_t addressU = -1;
    int32_t addressV = -1;
};

// Output vertices by the position index they were made from.
using TDaePositionMap = std::map<int32_t, std::vector<int32_t>>;

class TDaeImporter {
public:
    // Runs the whole import of the document under `root`. An empty texture
    // folder becomes the base name's folder + "textures".
    TDaeImporter(const KString& baseName, const TiXmlElement* root, const KString& textureFolder);

    // The effect of a material or effect id into `out`; an unknown id leaves
    // `out` as it is. Reads images, effects and materials on its first call.
    bool FindMaterialEffect(const KString& materialId, T3dEffectRef& out);
    // Appends the controller's records with the skeleton root set, reading
    // the controller on its first use; false for an unknown controller.
    bool FindControllerRecords(const KString& controllerId, const KString& skeletonRoot,
                               std::vector<TDaeMeshRecord>& out);
    // The skeleton built from the node with that id, built on first use; an
    // unknown node leaves `out` empty.
    bool FindSkeleton(const KString& rootId, TSkeletonRef& out);

    TQxLinkList<TCameraRef> cameras; // never filled
    TQxLinkList<TMeshRef> meshes;
    TQxLinkList<TAnimationRef> animations;
    TQxLinkList<TModelRef> models;
    bool ok = true;

    const KString& GetTextureFolder() const { return m_textureFolder; }
    float GetUnitScale() const { return m_unitScale; }
    const std::map<std::string, std::vector<TDaeMeshRecord>>& GetGeometryRecords() const {
        return m_geometryRecords;
    }
    // Empty for a mesh this import did not make.
    const TDaePositionMap& GetPositionMap(const TMeshRef& mesh) const;

private:
    void ReadUnit();
    // The passes, in the order they run.
    bool ReadGeometries();
    bool ReadVisualScenes();
    bool ReadAnimations();

    // Geometry.
    bool ReadMesh(const TiXmlElement& mesh, const std::string& geometryId);
    const TDaeFloatAccessor* ReadPositions(const TiXmlElement& mesh) const;
    bool ReadPrimitiveList(const TiXmlElement& list, int32_t type, const std::string& geometryId,
                           const TDaeFloatAccessor& positions);
    bool ReadInputs(const TiXmlElement& list, TDaePrimitiveList& primitives) const;
    bool AssembleMesh(const TDaePrimitiveList& primitives, const std::string& geometryId,
                      const TDaeFloatAccessor& positions);
    void AddMesh(const TMeshRef& mesh, TDaePositionMap positions, const std::string& geometryId,
                 const std::string& material);

    // Controllers and skins.
    bool ReadController(const TiXmlElement& controller, const std::string& controllerId);
    bool ReadSkin(const TiXmlElement& skin, const TDaeMeshRecord& record,
                  const std::string& controllerId);
    bool AddSkinMesh(const TDaeSkin& skin, const TDaeMeshRecord& record,
                     const std::string& controllerId);
    // Caches the asset under the name with as many "_" added as make it new.
    static void CacheUnderNewName(const std::string& name, const TAssetRef& asset);

    // Visual scenes, skeletons and models.
    bool ReadVisualScene(const TiXmlElement& scene);
    void FindSkeletonRoot(const TiXmlElement& scene, const TiXmlElement& node, std::string& root);
    void ReadSceneNode(const TiXmlElement& node, const std::string& sceneId,
                       const std::string& root);
    void ReadInstance(const std::string& nodeId, const TiXmlElement& instance,
                      const std::string& root, std::vector<TDaeMeshRecord>& records);
    void BuildModel(const std::string& sceneId, const std::vector<TDaeMeshRecord>& records);
    void ReadBone(const TiXmlElement& node, int32_t parent, std::vector<TBone>& bones) const;

    // Animations.
    void ReadAnimation(const TiXmlElement& animation, std::vector<TAnimationChannel>& channels,
                       float& length);

    // Images, effects and materials.
    void ReadMaterialLibraries();
    void ReadImage(const TiXmlElement& image);
    bool ReadEffect(const TiXmlElement& effect);
    void ReadProfileParams(const TiXmlElement& profile);
    void ReadShading(const TiXmlElement& shading, bool flat, const std::string& effectId);
    void ReadMaterial(const TiXmlElement& material);

    TDaeSourceLibrary m_sources;
    KString m_baseName;
    KString m_textureFolder;
    float m_unitScale = 1.0f;
    const TiXmlElement* m_root;
    bool m_materialsLoaded = false;
    std::map<std::string, TTextureRef> m_images;
    std::map<std::string, T3dEffectRef> m_effects;
    std::map<std::string, TSkeletonRef> m_skeletons;
    std::map<TMeshRef, TDaePositionMap> m_vertexMaps;
    std::map<std::string, std::vector<TDaeMeshRecord>> m_sceneRecords;
    std::map<std::string, std::vector<TDaeMeshRecord>> m_geometryRecords;
    std::map<std::string, std::vector<TDaeMeshRecord>> m_controllerRecords;
    std::map<std::string, TDaeSampler> m_samplers;
};

} // namespace KS50
