/*
 * Implements the surface texture. Factory functions either find a texture in the asset manager's
 * cache or create one from an image file, from a colour file plus a mask file, or blank of a given
 * kind. The per-texture operations are drawing, copying, locking, clearing and saving. All state
 * sits in the owned TDxTextureData: creation flags (alpha, kind, partial), stateFlags (locked),
 * sizes and u/v scales. Most queries call LoadFirst, so a texture not yet loaded is loaded on the
 * calling thread before its data is read. Lock takes the renderer's frame mutex and Unlock
 * releases it, so the two must pair.
 */
#include "surfacetexture.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>

#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/base/thread.h"
#include "engine/render/deviceguard.h"
#include "engine/render/drawparams.h"
#include "engine/render/jpegcodec.h"
#include "engine/render/pngcodec.h"
#include "engine/render/proxytexture.h"
#include "engine/render/quadvertices.h"
#include "engine/render/renderer.h"
#include "engine/render/vertexarray.h"

namespace KS50 {

namespace {

// The primitive code passed to DrawVertices for the four-vertex quad.
constexpr int32_t kTriangleFan = 6;

// "softwaretextureculling", read at the first draw: -1 until then.
std::atomic<int32_t> g_softwareCulling{-1};

bool SoftwareCulling() {
    // The setting is read once. After the first store, later changes to it are not seen.
    if (g_softwareCulling.load() < 0)
        g_softwareCulling.store(GetSettingBool("softwaretextureculling") ? 1 : 0);
    return g_softwareCulling.load() == 1;
}

TAssetManager* Cache() {
    return TAssetManager::Instance();
}

void AddToCache(const KString& key, const TTextureRef& texture) {
    if (TAssetManager* manager = Cache()) manager->Add(key, texture, false);
}

// The cached asset under a key as a surface texture. `found` tells whether a
// live asset of any kind is there.
TTextureRef FindCachedSurface(const KString& key, bool& found) {
    // Without an asset manager, nothing counts as cached.
    TAssetRef cached = Cache() ? Cache()->Find(key) : TAssetRef();
    found = cached != nullptr;
    // A non-surface asset still sets found, so callers that test found return this empty reference
    // rather than creating a texture over that key.
    if (!cached || !cached->IsA(TSurfaceTexture::ClassId())) return TTextureRef();
    return std::static_pointer_cast<TTexture>(cached);
}

bool Contains(const KString& text, const char* word, int32_t start = 0) {
    return text.Find(word, 0, start) >= 0;
}

} // namespace

TTextureRef TSurfaceTexture::CreateFromFile(const KString& name, bool now) {
    if (ResolveTextureFileName(name).IsEmpty()) return TTextureRef();
    bool found = false;
    // An empty reference is also returned when the name is held by another asset kind.
    if (TTextureRef cached = FindCachedSurface(name, found); found) return cached;
    const int32_t options = name.FindChar('?', 0, 0);
    // "noqueue" counts only after the first '?', so the word in a path does not trigger it. Such a
    // texture is neither cached nor loaded here; LoadFirst loads it on first use.
    const bool noQueue = options >= 0 && Contains(name, "noqueue", options);
    auto texture = std::make_shared<TSurfaceTexture>();
    // Only a cached texture is reached by the restore that reloads its file.
    if (!noQueue) {
        AddToCache(name, texture);
        texture->m_data->SetReloadedOnRestore();
    }
    texture->m_data->name = name;
    texture->m_data->flags |= TTextureData::kAlphaFromImage;
    if (!noQueue) texture->Load(now);
    // A load that has not finished yet still returns the texture; only a finished failure yields
    // empty.
    if (now && texture->GetLoadState() == kAssetFailed) return TTextureRef();
    return texture;
}

TTextureRef TSurfaceTexture::CreateWithMask(const KString& color, const KString& mask, bool now) {
    if (ResolveTextureFileName(color).IsEmpty() || ResolveTextureFileName(mask).IsEmpty())
        return TTextureRef();
    // The combined key keeps the same colour file with different masks apart.
    const KString key = color + KString("?mask=") + mask;
    bool found = false;
    if (TTextureRef cached = FindCachedSurface(key, found); found) return cached;
    auto texture = std::make_shared<TSurfaceTexture>();
    AddToCache(key, texture);
    texture->m_data->SetReloadedOnRestore();
    texture->m_data->flags |= TTextureData::kAlpha;
    texture->m_data->name = color;
    texture->m_data->maskName = mask;
    if (now) {
        // Loaded only if no earlier load ran or failed.
        if (texture->GetLoadState() == kAssetNotLoaded) texture->LoadNow();
        if (texture->GetLoadState() == kAssetFailed) return TTextureRef();
    }
    return texture;
}

TTextureRef TSurfaceTexture::Create(int32_t width, int32_t height, bool alpha, int32_t kind,
                                    bool noCache, bool clear) {
    auto texture = std::make_shared<TSurfaceTexture>();
    // The key is built from the object's address, which the destructor rebuilds to remove it.
    if (!noCache) AddToCache(TextureCacheKey(texture.get()), texture);
    TDxTextureData& data = *texture->m_data;
    if (alpha) data.flags |= TTextureData::kAlpha;
    constexpr uint8_t kKindFlags[] = {0,
                                      TTextureData::kRenderTarget,
                                      TTextureData::kDynamic,
                                      TTextureData::kSlow,
                                      TTextureData::kKeepPixels,
                                      TTextureData::kKeepPixels | TTextureData::kDynamic};
    // Kinds outside 1..5, including kPlain, add no flags. For example, kind 5 adds kKeepPixels and
    // kDynamic.
    if (kind > 0 && kind <= kKeepPixelsDynamic) data.flags |= kKindFlags[kind];
    if (!data.Create(width, height, clear)) return TTextureRef();
    // UpdatePartial runs before OnLoaded, so overrides of OnLoaded see the final partial flag and
    // scales.
    texture->UpdatePartial();
    texture->OnLoaded();
    texture->SetLoadState(kAssetLoaded);
    return texture;
}

TSurfaceTexture::TSurfaceTexture() : m_data(std::make_unique<TDxTextureData>()) {}

TSurfaceTexture::~TSurfaceTexture() {
    // Kept pixels are freed through the codec chosen by the file name.
    FreeDecodedPixels(m_data->keptPixels, m_data->name);
    m_data->keptPixels = nullptr;
    // Unlocking here also releases the frame mutex held since Lock.
    if (IsLocked()) Unlock();
    // Only blank textures are cached under their address key; named ones are keyed by name.
    if (m_data->name.IsEmpty())
        if (TAssetManager* manager = Cache()) manager->Remove(TextureCacheKey(this));
}

TClassId TSurfaceTexture::ClassId() {
    // The address of a function-local static is unique per class and stable for the whole run.
    static const char token = 0;
    return &token;
}

void TSurfaceTexture::Release() {
    m_data->Release();
}

void TSurfaceTexture::Restore() {
    m_data->Restore();
    // Kept-pixel textures are restored by their data alone. Named ones without kept pixels reload
    // their file.
    if (!(m_data->flags & TTextureData::kKeepPixels) && !m_data->name.IsEmpty()) Load(false);
}

bool TSurfaceTexture::DoLoad() {
    // On failure, the partial flag and scales stay as they were.
    if (!m_data->LoadFromFile(m_data->name, m_data->maskName)) return false;
    UpdatePartial();
    OnLoaded();
    return true;
}

void TSurfaceTexture::UpdatePartial() {
    TDxTextureData& d = *m_data;
    if (d.width == d.allocWidth && d.height == d.allocHeight) {
        d.flags &= static_cast<uint8_t>(~TTextureData::kPartial);
        return;
    }
    d.flags |= TTextureData::kPartial;
    // For example, a 100-pixel image on a 128-pixel surface gives uScale 0.78125.
    d.uScale = static_cast<float>(d.width) / static_cast<float>(d.allocWidth);
    d.vScale = static_cast<float>(d.height) / static_cast<float>(d.allocHeight);
}

void TSurfaceTexture::LoadFirst() const {
    // The const_cast lets const queries trigger the load; it only runs on the not-loaded state.
    if (GetLoadState() == kAssetNotLoaded) const_cast<TSurfaceTexture*>(this)->LoadNow();
}

void TSurfaceTexture::Draw(const TDrawParams& params) {
    LoadFirst();
    TRenderer* renderer = TRenderer::Existing();
    // Slow textures are never drawn through this path, and nothing is drawn outside 2D mode.
    if (!renderer || !renderer->IsIn2d() || (m_data->flags & TTextureData::kSlow)) return;
    TVec2 corners[4], uv[2];
    GetCorners(params, corners, uv);
    T2dVertex vertices[4];
    BuildQuadVertices(vertices, corners, uv, params.alpha,
                      TColor(params.red, params.green, params.blue, params.fourth));
    if (IsCulled(vertices)) return;
    const T2dEffectRef effect = renderer->GetDefault2dEffect();
    // Requires the texture to be owned by a shared_ptr, as every factory here makes it.
    effect->SetTexture(std::static_pointer_cast<TTexture>(weak_from_this().lock()));
    const int32_t savedBlend = effect->GetBlendMode();
    // The default effect is shared, so any blend mode changed here is put back after the draw.
    if (params.blendMode != kBlendKeep) effect->SetBlendMode(params.blendMode);
    renderer->DrawVertices(kTriangleFan, TVertexArray(vertices, 4));
    if (params.blendMode != kBlendKeep) effect->SetBlendMode(savedBlend);
}

// A sprite wholly outside the clip rectangle costs no vertices; one that
// only touches it is drawn.
bool TSurfaceTexture::IsCulled(const T2dVertex vertices[4]) const {
    const TRenderer* renderer = TRenderer::Existing();
    TRect clip = renderer->GetClipRect();
    // A clip rectangle with no width means no clipping, so nothing is culled.
    if (!SoftwareCulling() || clip.right <= clip.left) return false;
    const TRect viewport = renderer->GetViewport();
    // Moves the clip rectangle into viewport-relative coordinates, matching the vertex positions.
    clip = {clip.left - viewport.left, clip.top - viewport.top, clip.right - viewport.left,
            clip.bottom - viewport.top};
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    return static_cast<float>(clip.right) < minX || static_cast<float>(clip.left) > maxX ||
           static_cast<float>(clip.bottom) < minY || static_cast<float>(clip.top) > maxY;
}

void TSurfaceTexture::CopyPixels(int32_t x, int32_t y, const TRect* source,
                                 const TTextureRef& destination) {
    LoadFirst();
    TDeviceGuard guard;
    const TTextureRef target = ToSurfaceTexture(destination);
    if (!target) return;
    const TRenderer* renderer = TRenderer::Existing();
    // Copying from the main thread during a frame would conflict with drawing, so it is skipped.
    if (renderer && renderer->IsDrawing() && GetThreadNumber() == 0) return;
    const int32_t width = GetWidth(), height = GetHeight();
    TRect r = source ? *source : TRect{0, 0, width, height};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    if (x < 0) {
        // A negative destination moves the source start instead. For example, x -10 turns left 0
        // into 10 with x 0.
        r.left -= x;
        x = 0;
    }
    if (y < 0) {
        r.top -= y;
        y = 0;
    }
    // Trims the right edge so the copy ends at the target's edge. For example, target width 50,
    // source 10..110 and x 0 give right 60.
    if (target->GetWidth() < r.right - r.left + x) r.right = target->GetWidth() + r.left - x;
    if (target->GetHeight() < r.bottom - r.top + y) r.bottom = target->GetHeight() + r.top - y;
    m_data->CopyTo(x, y, &r, target);
}

bool TSurfaceTexture::Lock(TColor32*& pixels, int32_t& pitch, int32_t mode) {
    if (IsLocked()) return false;
    // Only the main thread loads here; other threads lock whatever state the texture is in.
    if (GetThreadNumber() == 0) LoadFirst();
    if (IsRenderTarget() && mode != 1) return false;
    TMutex* frameMutex = GetFrameMutex();
    if (frameMutex) frameMutex->Lock();
    // The mutex is released on failure, so a failed Lock leaves nothing held.
    if (!m_data->Lock(pixels, pitch, mode)) {
        if (frameMutex) frameMutex->Unlock();
        return false;
    }
    m_data->stateFlags |= TTextureData::kLocked;
    return true;
}

void TSurfaceTexture::Unlock() {
    if (!IsLocked()) return;
    m_data->stateFlags &= static_cast<uint8_t>(~TTextureData::kLocked);
    // The flag is cleared first, so IsLocked is false while the data unlocks.
    m_data->Unlock();
    if (TMutex* frameMutex = GetFrameMutex()) frameMutex->Unlock();
}

bool TSurfaceTexture::IsLocked() const {
    return (m_data->stateFlags & TTextureData::kLocked) != 0;
}

int32_t TSurfaceTexture::GetWidth() const {
    // Loads only while the width is still zero; a loaded texture answers directly.
    if (m_data->width == 0) LoadFirst();
    return m_data->width;
}

int32_t TSurfaceTexture::GetHeight() const {
    if (m_data->height == 0) LoadFirst();
    return m_data->height;
}

KString TSurfaceTexture::GetName() const {
    return m_data->name;
}

bool TSurfaceTexture::IsSlow() const {
    LoadFirst();
    return (m_data->flags & TTextureData::kSlow) != 0;
}

bool TSurfaceTexture::IsRenderTarget() const {
    return (m_data->flags & TTextureData::kRenderTarget) != 0;
}

bool TSurfaceTexture::HasAlpha() const {
    LoadFirst();
    return (m_data->flags & TTextureData::kAlpha) != 0;
}

void TSurfaceTexture::Clear() {
    LoadFirst();
    if (!IsRenderTarget()) {
        m_data->Clear();
        return;
    }
    // A render target is filled with transparent black over its whole surface, not only the image.
    // Without a renderer, nothing is cleared.
    if (TRenderer* renderer = TRenderer::Existing())
        renderer->FillRect(TRect{0, 0, m_data->allocWidth, m_data->allocHeight},
                           TColor(0.0f, 0.0f, 0.0f, 0.0f),
                           std::static_pointer_cast<TTexture>(weak_from_this().lock()));
}

bool TSurfaceTexture::Save(const KString& file, float quality) {
    TDeviceGuard guard;
    LoadFirst();
    // The extension is matched anywhere in the name, and ".jpg" is checked first.
    const bool jpeg = Contains(file, ".jpg");
    if (!jpeg && !Contains(file, ".png")) {
        WriteLog("TSurfaceTexture::Save only supports .jpg and .png files");
        return false;
    }
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    // Mode 1 is the mode a render target also accepts.
    if (!Lock(pixels, pitch, 1)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
    const bool saved =
        jpeg ? SaveJpegPixels(file, quality * 100.0f, GetWidth(), GetHeight(), pitch * 4, bytes)
             : SavePngPixels(file, quality, GetWidth(), GetHeight(), pitch * 4, bytes);
    // Unlocks whether or not the save succeeded.
    Unlock();
    return saved;
}

bool TSurfaceTexture::IsNoRotate() const {
    return (m_data->stateFlags & TTextureData::kNoRotate) != 0;
}

bool TSurfaceTexture::GetSubRect(float rect[4], bool& rotated) const {
    rotated = false;
    // An image that fills its surface needs no sub-rectangle; a sub-rectangle is never rotated.
    if (!(m_data->flags & TTextureData::kPartial)) return false;
    rect[0] = rect[1] = 0.0f;
    rect[2] = m_data->uScale;
    rect[3] = m_data->vScale;
    return true;
}

void TSurfaceTexture::GetSurfaceSize(int32_t& width, int32_t& height) const {
    LoadFirst();
    width = m_data->allocWidth;
    height = m_data->allocHeight;
}

KString TextureCacheKey(const TTexture* texture) {
    return KString::Printf("%" PRIxPTR ":tex:r", reinterpret_cast<uintptr_t>(texture));
}

TTextureRef ToSurfaceTexture(const TTextureRef& texture) {
    TTextureRef current = texture;
    // Follows proxies through any number of levels until a non-proxy or null is reached.
    while (current && current->IsA(TProxyTexture::ClassId()))
        current = static_cast<const TProxyTexture&>(*current).GetTarget();
    if (current && current->IsA(TSurfaceTexture::ClassId())) return current;
    return TTextureRef();
}

} // namespace KS50
