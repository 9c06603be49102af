/*
 * Builds and runs a whole COLLADA import. The constructor settles the texture folder and reads the
 * unit scale, then runs the geometry, visual scene and animation passes in that order, ANDing each
 * result into ok. Helpers register assets in the asset manager under an unused name and hand out
 * the position map of each mesh.
 */
#include "daeimporter.h"

#include <tinyxml.h>

#include "engine/assets/assetmanager.h"
#include "engine/core/daexml.h"

namespace KS50 {

namespace {

// The base name's folder + "textures", without a trailing "/".
KString DefaultTextureFolder(const KString& baseName) {
    const std::string base = baseName.CStr();
    const size_t slash = base.rfind('/');
    // For example, "models/car" gives "models/textures", and a name with no slash gives
    // "textures".
    const std::string folder = slash == std::string::npos ? "" : base.substr(0, slash + 1);
    return (folder + "textures").c_str();
}

} // namespace

TDaeImporter::TDaeImporter(const KString& baseName, const TiXmlElement* root,
                           const KString& textureFolder)
    : m_baseName(baseName), m_textureFolder(textureFolder), m_root(root) {
    if (m_textureFolder.IsEmpty()) m_textureFolder = DefaultTextureFolder(baseName);
    if (m_textureFolder.At(-1) == '/')
        m_textureFolder = m_textureFolder.Mid(0, m_textureFolder.Length() - 1);
    ReadUnit();
    ok &= ReadGeometries();
    ok &= ReadVisualScenes();
    ok &= ReadAnimations();
}

// The up axis is read by the format but never applied: a Z-up document is
// imported as it stands.
void TDaeImporter::ReadUnit() {
    const TiXmlElement* unit = DaeChild(DaeChild(m_root, "asset"), "unit");
    double meter = 0.0;
    // A missing unit, or a "meter" that does not parse, leaves the scale at 1.
    if (unit && unit->QueryDoubleAttribute("meter", &meter) == TIXML_SUCCESS)
        m_unitScale = static_cast<float>(meter);
}

void TDaeImporter::CacheUnderNewName(const std::string& name, const TAssetRef& asset) {
    TAssetManager* manager = TAssetManager::Instance();
    if (!manager) return;
    KString key = name.c_str();
    // Appends "_" until no asset is found under the key, so "wheel" becomes "wheel_" or "wheel__".
    // Without a manager, nothing is cached.
    while (manager->Find(key))
        key += "_";
    manager->Add(key, asset, false);
}

const TDaePositionMap& TDaeImporter::GetPositionMap(const TMeshRef& mesh) const {
    // A function-local static lets a mesh with no map still receive a reference that lives on.
    static const TDaePositionMap kNone;
    const auto found = m_vertexMaps.find(mesh);
    return found == m_vertexMaps.end() ? kNone : found->second;
}

} // namespace KS50
