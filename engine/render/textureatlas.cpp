/*
 * Implements the atlas as a cached asset whose load is the build. AddImage queues animations and
 * textures into the shared build data and counts their progress units. Build starts the asset's
 * load once, and DoLoad hands the work to TTextureAtlasData::Process. Release and Restore act on
 * the finished pages, refilling each one from the copy saved when it was packed.
 */
#include "textureatlas.h"

#include <cinttypes>
#include <cstring>

#include "engine/assets/assetmanager.h"
#include "engine/assets/nameoptions.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/textureatlasdata.h"

namespace KS50 {

namespace {

// Total units for one image: one, and one more when it still has to load.
int32_t ImageUnits(const TAsset& image) {
    // E.g. three images, one of them not yet loaded, make a total of 4.
    return image.GetLoadState() == kAssetNotLoaded ? 2 : 1;
}

} // namespace

TTextureAtlasRef TTextureAtlas::Create(const KString& name) {
    auto atlas = std::make_shared<TTextureAtlas>();
    atlas->m_name = name.IsEmpty() ? atlas->AddressKey() : name;
    if (TAssetManager* manager = TAssetManager::Instance())
        manager->Add(atlas->m_name, atlas, false);
    return atlas;
}

TTextureAtlas::TTextureAtlas() : m_data(std::make_unique<TTextureAtlasData>()) {}

TTextureAtlas::~TTextureAtlas() {
    if (TAssetManager* manager = TAssetManager::Instance()) manager->Remove(AddressKey());
    // Process holds this mutex for the whole build, so the destructor waits for a running build
    // before freeing what remains.
    TMutexLock lock(&m_data->mutex);
    m_data->FreeRecords();
}

TClassId TTextureAtlas::ClassId() {
    static const char token = 0;
    return &token;
}

void TTextureAtlas::Release() {
    for (const TTextureRef& page : m_data->pages)
        page->Release();
}

void TTextureAtlas::Restore() {
    for (size_t i = 0; i < m_data->pages.size(); ++i) {
        const TTextureRef& page = m_data->pages[i];
        page->Restore();
        // A page whose fill stopped early has no saved copy and stays as its Restore left it.
        if (i >= m_data->savedPages.size()) continue;
        const std::vector<TColor32>& saved = m_data->savedPages[i];
        const int32_t width = page->GetWidth(), height = page->GetHeight();
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        if (!page->Lock(pixels, pitch, 2)) continue;
        // The copy goes row by row because the locked pitch may exceed the saved width.
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * pitch,
                        &saved[static_cast<size_t>(y) * width],
                        static_cast<size_t>(width) * sizeof(TColor32));
        page->Unlock();
    }
}

bool TTextureAtlas::DoLoad() {
    return m_data->Process();
}

void TTextureAtlas::AddImage(const KString& name) {
    // The name is tried as an animation first; only a name that yields no animation is tried as a
    // plain texture.
    const TTextureRef animation =
        TAnimatedTexture::Get(AddNameOptions(name, "slow,alpha,proxyload,keepsurface"), false);
    if (animation) {
        m_data->total += ImageUnits(*animation);
        m_data->animations.push_back(std::static_pointer_cast<TAnimatedTexture>(animation));
        return;
    }
    if (TTextureRef texture = TTexture::Get(AddNameOptions(name, "slow,proxyload"))) {
        m_data->total += ImageUnits(*texture);
        m_data->textures.push_back(std::move(texture));
    }
}

void TTextureAtlas::Build(bool now) {
    // exchange lets only the first caller past this point; later calls, with either value of now,
    // return at once.
    if (m_data->building.exchange(1) == 1) return;
    if (now) {
        for (const TTextureRef& texture : m_data->textures)
            if (texture->GetLoadState() == kAssetNotLoaded) texture->LoadNow();
        for (const TAnimatedTextureRef& animation : m_data->animations)
            animation->EnsureLoaded();
    }
    Load(now);
}

float TTextureAtlas::GetBuildProgress() const {
    const int32_t total = m_data->total.load();
    if (m_data->building.load() != 1 || total == 0) return 0.0f;
    // E.g. done 3 out of a total of 12 gives 0.25.
    return static_cast<float>(m_data->done.load()) / static_cast<float>(total);
}

KString TTextureAtlas::AddressKey() const {
    return KString::Printf("atlas:%" PRIxPTR, reinterpret_cast<uintptr_t>(this));
}

} // namespace KS50
