#pragma once
// An atlas packs many images, plain textures and the frames of XML
// animations, into a few page textures. Each packed image lives on as a proxy
// for its rectangle of a page, cached under the image's name; animations find
// their frames under "<name>[<index>]". The build runs once, as the atlas's
// load on the loader thread, and reports its progress as a fraction.

#include <cstdint>
#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

struct TTextureAtlasData;
class TTextureAtlas;
using TTextureAtlasRef = std::shared_ptr<TTextureAtlas>;

class TTextureAtlas : public TAsset {
public:
    // A new atlas, cached under the name without short names; an empty name
    // becomes "atlas:" and the atlas's address in hexadecimal.
    static TTextureAtlasRef Create(const KString& name);
    TTextureAtlas();
    // Removes the "atlas:" key of its address from the cache; waits for a build under way.
    ~TTextureAtlas() override;

    static TClassId ClassId();
    const char* GetClassName() const override { return "TTextureAtlas"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }
    // Releases every page; Restore refills them from their saved copies.
    void Release() override;
    void Restore() override;
    // The build; false when the loader stopped it.
    bool DoLoad() override;

    // Adds an image by name: an XML animation, whose frames are packed, or a
    // texture; a name that is neither is dropped.
    void AddImage(const KString& name);
    // Starts the build once; now waits for it.
    void Build(bool now);
    // Done over total once the build has started, else 0.
    float GetBuildProgress() const;

    const KString& GetName() const { return m_name; }

private:
    KString AddressKey() const;

    KString m_name;
    std::unique_ptr<TTextureAtlasData> m_data;
};

} // namespace KS50
