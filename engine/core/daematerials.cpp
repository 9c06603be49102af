// Images, "profile_COMMON" effects and materials, read once per import at the
// first material look-up. Effect and material ids both map to the effect.
#include <tinyxml.h>

#include <algorithm>

#include "engine/base/material.h"
#include "engine/core/daeimporter.h"
#include "engine/core/daexml.h"
#include "engine/render/devicestate.h"
#include "engine/render/effect3d.h"
#include "engine/render/surfacetexture.h"

namespace KS50 {

namespace {

// Maps a COLLADA filter name to 0 (point) or 1 (linear). Any name not in the table, including
// empty text, gives linear.
int32_t FilterOf(const std::string& text) {
    static const std::map<std::string, int32_t> filters = {
        {"NONE", 0},
        {"NEAREST", 0},
        {"LINEAR", 1},
        {"NEAREST_MIPMAP_NEAREST", 0},
        {"LINEAR_MIPMAP_NEAREST", 1},
        {"NEAREST_MIPMAP_LINEAR", 1},
        {"LINEAR_MIPMAP_LINEAR", 1},
    };
    const auto found = filters.find(text);
    return found == filters.end() ? 1 : found->second;
}

// Maps a wrap name to 0 (clamp), 1 (wrap) or 2 (mirror). BORDER and NONE both fall to clamp, and
// an unknown name gives wrap.
int32_t AddressModeOf(const std::string& text) {
    static const std::map<std::string, int32_t> modes = {
        {"WRAP", 1}, {"MIRROR", 2}, {"CLAMP", 0}, {"BORDER", 0}, {"NONE", 0},
    };
    const auto found = modes.find(text);
    return found == modes.end() ? 1 : found->second;
}

// The file name of an "init_from", whatever folder it names.
std::string FileNameOf(std::string path) {
    // Backslashes become slashes first, so "dir\\sub\\wood.png" and "dir/sub/wood.png" both give
    // "wood.png".
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Four floats from the "color" of the named child; missing ones read 0.
TColor ColorOf(const TiXmlElement& shading, const char* name) {
    const std::vector<float> values =
        ReadFloatList(DaeText(DaeChild(DaeChild(&shading, name), "color")), 4, 1.0f);
    return TColor(values[0], values[1], values[2], values[3]);
}

// A texture for a missing file: 4x4 and blank, named by the path, with a load
// requested so that the file is taken up should it appear.
TTextureRef Placeholder(const KString& path) {
    const TTextureRef texture =
        TSurfaceTexture::Create(4, 4, false, TSurfaceTexture::kPlain, true, true);
    // When creation fails, the null texture is returned and stored as the image.
    if (!texture) return texture;
    static_cast<TSurfaceTexture&>(*texture).GetData()->name = path;
    texture->Load(false);
    return texture;
}

} // namespace

bool TDaeImporter::FindMaterialEffect(const KString& materialId, T3dEffectRef& out) {
    // Runs at most once per import, because ReadMaterialLibraries sets the flag after its last
    // read.
    if (!m_materialsLoaded) ReadMaterialLibraries();
    const auto found = m_effects.find(materialId.CStr());
    if (found != m_effects.end()) out = found->second;
    // Returns true whether or not the id was found.
    return true;
}

// Effects before materials, so a material finds an effect defined after it.
void TDaeImporter::ReadMaterialLibraries() {
    // Images come first so that effect surfaces and samplers can find the textures they name.
    for (const TiXmlElement* library = DaeChild(m_root, "library_images"); library;
         library = DaeNext(library))
        for (const TiXmlElement* image = DaeChild(library, "image"); image; image = DaeNext(image))
            ReadImage(*image);
    for (const TiXmlElement* library = DaeChild(m_root, "library_effects"); library;
         library = DaeNext(library))
        for (const TiXmlElement* effect = DaeChild(library, "effect"); effect;
             effect = DaeNext(effect))
            ok &= ReadEffect(*effect);
    for (const TiXmlElement* library = DaeChild(m_root, "library_materials"); library;
         library = DaeNext(library))
        for (const TiXmlElement* material = DaeChild(library, "material"); material;
             material = DaeNext(material))
            ReadMaterial(*material);
    m_materialsLoaded = true;
}

void TDaeImporter::ReadImage(const TiXmlElement& image) {
    // An image without "init_from" gets no entry, so names that refer to it resolve to null.
    const TiXmlElement* source = DaeChild(&image, "init_from");
    if (!source) return;
    // Only the file name is kept and looked up in the texture folder, whatever folder the document
    // gives.
    const KString path = m_textureFolder + "/" + FileNameOf(DaeText(source)).c_str();
    // A texture that already exists is reused, and a load is requested only if it is not loaded
    // yet.
    TTextureRef texture = TTexture::Get(path);
    if (!texture)
        texture = Placeholder(path);
    else if (texture->GetLoadState() != kAssetLoaded)
        texture->Load(false);
    m_images[DaeAttribute(&image, "id")] = texture;
}

bool TDaeImporter::ReadEffect(const TiXmlElement& effect) {
    // Images declared inside an effect go into the same map as library images, so their ids are
    // shared by all effects.
    for (const TiXmlElement* image = DaeChild(&effect, "image"); image; image = DaeNext(image))
        ReadImage(*image);
    const TiXmlElement* profile = DaeChild(&effect, "profile_COMMON");
    // An effect without "profile_COMMON" gets no entry, so a material that points at it maps to
    // null.
    if (!profile) return true;
    for (const TiXmlElement* image = DaeChild(profile, "image"); image; image = DaeNext(image))
        ReadImage(*image);
    ReadProfileParams(*profile);
    const TiXmlElement* technique = DaeChild(profile, "technique");
    // Only the first shading element found, in this order, is read. "constant" marks flat shading.
    for (const char* name : {"lambert", "constant", "phong", "blinn"})
        if (const TiXmlElement* shading = DaeChild(technique, name)) {
            ReadShading(*shading, std::string(name) == "constant", DaeAttribute(&effect, "id"));
            break;
        }
    return true;
}

// Surfaces name images; samplers name surfaces.
void TDaeImporter::ReadProfileParams(const TiXmlElement& profile) {
    for (const TiXmlElement* param = DaeChild(&profile, "newparam"); param;
         param = DaeNext(param)) {
        const std::string sid = DaeAttribute(param, "sid");
        if (const TiXmlElement* surface = DaeChild(param, "surface"))
            m_images[sid] = m_images[DaeText(DaeChild(surface, "init_from"))];
        if (const TiXmlElement* sampler = DaeChild(param, "sampler2D")) {
            // Using operator[] creates the record, so a repeated sid overwrites it.
            TDaeSampler& record = m_samplers[sid];
            record.texture = m_images[DaeText(DaeChild(sampler, "source"))];
            // Only "magfilter" sets the filter.
            record.filter = FilterOf(DaeText(DaeChild(sampler, "magfilter")));
            record.addressU = AddressModeOf(DaeText(DaeChild(sampler, "wrap_s")));
            record.addressV = AddressModeOf(DaeText(DaeChild(sampler, "wrap_t")));
        }
    }
}

// Imported materials draw double-sided.
void TDaeImporter::ReadShading(const TiXmlElement& shading, bool flat,
                               const std::string& effectId) {
    const TEffectRef made = T3dEffect::Create();
    // If creation fails or yields another class, this effect id gets no entry.
    if (!made || !made->IsA(T3dEffect::ClassId())) return;
    const T3dEffectRef effect = std::static_pointer_cast<T3dEffect>(made);
    effect->SetShadeMode(flat ? kShadeFlat : kShadeGouraud);
    TMaterial material;
    material.emissive = ColorOf(shading, "emission");
    material.ambient = ColorOf(shading, "ambient");
    material.specular = ColorOf(shading, "specular");
    material.power =
        ReadFloatList(DaeText(DaeChild(DaeChild(&shading, "shininess"), "float")), 1, 1.0f)[0];
    const TiXmlElement* diffuse = DaeChild(&shading, "diffuse");
    if (const TiXmlElement* texture = DaeChild(diffuse, "texture")) {
        // With a texture the diffuse colour is white. The sampler is found by the "texture"
        // attribute; an unknown name creates a record with a null texture and all modes -1.
        material.diffuse = TColor(1.0f, 1.0f, 1.0f, 1.0f);
        const TDaeSampler& sampler = m_samplers[DaeAttribute(texture, "texture")];
        effect->SetTexture(sampler.texture);
        effect->SetFilter(sampler.filter);
        effect->SetAddressU(sampler.addressU);
        effect->SetAddressV(sampler.addressV);
    } else {
        material.diffuse = ColorOf(shading, "diffuse");
    }
    effect->SetMaterial(material);
    effect->SetCullMode(kCullNone);
    // A later effect with the same id replaces this one.
    m_effects[effectId] = effect;
}

void TDaeImporter::ReadMaterial(const TiXmlElement& material) {
    const std::string effectId = DaeReference(DaeChild(&material, "instance_effect"), "url");
    // The material id maps to the same effect object as the effect id, so FindMaterialEffect
    // accepts either. An unknown effect id inserts a null effect under both ids.
    m_effects[DaeAttribute(&material, "id")] = m_effects[effectId];
}

} // namespace KS50
