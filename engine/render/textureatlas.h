#pragma once
// An atlas packs many images, plain textures and animation frames, into a few
// page textures, each image living on as a proxy for its rectangle of a page.
// For now only the interface the asset-loader script fills: the atlas and its
// cache entry, and the names it is given. Pages, proxies and the build on the
// loader thread come with surface textures.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TTextureAtlas;
using TTextureAtlasRef = std::shared_ptr<TTextureAtlas>;

class TTextureAtlas : public TAsset {
public:
    // A new atlas, cached under the name without short names; an empty name
    // becomes "atlas:" and the atlas's address in hexadecimal.
    static TTextureAtlasRef Create(const KString& name);
    // Removes the "atlas:" key of its address from the cache.
    ~TTextureAtlas() override;

    static TClassId ClassId();
    const char* GetClassName() const override { return "TTextureAtlas"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }

    // Adds one image by name. For now the name is only kept.
    void AddImage(const KString& name);
    // Starts the build once. For now nothing is built.
    void Build(bool now);
    // Done over total while building, else 0; for now always 0.
    float GetBuildProgress() const { return 0.0f; }

    const KString& GetName() const { return m_name; }
    // The names given to AddImage, in order.
    const std::vector<KString>& GetImageNames() const { return m_imageNames; }

private:
    KString AddressKey() const;

    KString m_name;
    std::vector<KString> m_imageNames;
};

} // namespace KS50
