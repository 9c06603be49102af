#include "textureatlas.h"

#include <cinttypes>

#include "engine/assets/assetmanager.h"

namespace KS50 {

TTextureAtlasRef TTextureAtlas::Create(const KString& name) {
    auto atlas = std::make_shared<TTextureAtlas>();
    atlas->m_name = name.IsEmpty() ? atlas->AddressKey() : name;
    if (TAssetManager* manager = TAssetManager::Instance())
        manager->Add(atlas->m_name, atlas, false);
    return atlas;
}

TTextureAtlas::~TTextureAtlas() {
    if (TAssetManager* manager = TAssetManager::Instance()) manager->Remove(AddressKey());
}

TClassId TTextureAtlas::ClassId() {
    static const char token = 0;
    return &token;
}

void TTextureAtlas::AddImage(const KString& name) {
    m_imageNames.push_back(name);
}

void TTextureAtlas::Build(bool now) {
    (void)now;
}

KString TTextureAtlas::AddressKey() const {
    return KString::Printf("atlas:%" PRIxPTR, reinterpret_cast<uintptr_t>(this));
}

} // namespace KS50
