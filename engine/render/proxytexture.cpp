/*
 * Makes textures that stand for a rectangle of a surface texture. Create registers each proxy
 * under its name with the asset manager, when there is one. Drawing rewrites the source rectangle
 * into the surface's pixels and passes the call on to the surface. A proxy stored turned reports
 * swapped width and height and marks its draws and corners as turned.
 */
#include "proxytexture.h"

#include <utility>

#include "engine/assets/assetmanager.h"
#include "engine/render/drawparams.h"
#include "engine/render/surfacetexture.h"

namespace KS50 {

TTextureRef TProxyTexture::Create(const KString& name, const TRect& rect, const TTextureRef& target,
                                  bool rotated) {
    // Only surface textures can back a proxy, since the constructor reads the surface size;
    // anything else gives an empty reference.
    if (!target || !target->IsA(TSurfaceTexture::ClassId())) return TTextureRef();
    auto proxy = std::make_shared<TProxyTexture>(rect, target, rotated);
    const int32_t options = name.FindChar('?', 0, 0);
    // Only a name containing a '?' is searched for "norotate".
    proxy->m_noRotate = options >= 0 && name.Find("norotate", 0, options) >= 0;
    if (TAssetManager* manager = TAssetManager::Instance()) manager->Add(name, proxy, true);
    proxy->m_name = name;
    proxy->SetLoadState(kAssetLoaded);
    return proxy;
}

TProxyTexture::TProxyTexture(const TRect& rect, const TTextureRef& target, bool rotated)
    : m_target(target), m_rect(rect), m_rotated(rotated) {
    int32_t surfaceWidth = 0, surfaceHeight = 0;
    static_cast<const TSurfaceTexture&>(*target).GetSurfaceSize(surfaceWidth, surfaceHeight);
    const auto width = static_cast<float>(surfaceWidth);
    const auto height = static_cast<float>(surfaceHeight);
    m_subRect[0] = static_cast<float>(rect.left) / width;
    m_subRect[1] = static_cast<float>(rect.top) / height;
    m_subRect[2] = static_cast<float>(rect.Width()) / width;
    // These are fractions of the surface. Example: a 128x64 rectangle at (256, 0) on a 1024x512
    // surface gives 0.25, 0, 0.125, 0.125.
    m_subRect[3] = static_cast<float>(rect.Height()) / height;
}

TClassId TProxyTexture::ClassId() {
    static const char token = 0;
    return &token;
}

// The caller's source rectangle is in the proxy's own upright pixels.
void TProxyTexture::Draw(const TDrawParams& params) {
    TDrawParams copy = params;
    if (copy.flags & TDrawParams::kSourceRect) {
        TRect& s = copy.source;
        if (m_rotated) {
            std::swap(s.left, s.top);
            std::swap(s.right, s.bottom);
        }
        // Example: a turned proxy at (100, 200) given source {0, 10, 20, 30} swaps it to {10, 0,
        // 30, 20}, then shifts it to {110, 200, 130, 220}.
        s = {s.left + m_rect.left, s.top + m_rect.top, s.right + m_rect.left,
             s.bottom + m_rect.top};
    } else {
        copy.source = m_rect;
    }
    copy.flags |= TDrawParams::kSourceRect;
    if (m_rotated) copy.flags |= TDrawParams::kSourceTurned;
    m_target->Draw(copy);
}

int32_t TProxyTexture::GetWidth() const {
    return m_rotated ? m_rect.Height() : m_rect.Width();
}

int32_t TProxyTexture::GetHeight() const {
    return m_rotated ? m_rect.Width() : m_rect.Height();
}

void TProxyTexture::GetCorners(const TDrawParams& params, TVec2 corners[4], TVec2* uv) const {
    if (!m_rotated) return TTexture::GetCorners(params, corners, uv);
    TDrawParams copy = params;
    copy.flags |= TDrawParams::kSourceTurned;
    TTexture::GetCorners(copy, corners, uv);
}

bool TProxyTexture::GetSubRect(float rect[4], bool& rotated) const {
    for (int i = 0; i < 4; ++i)
        rect[i] = m_subRect[i];
    rotated = m_rotated;
    return true;
}

void TProxyTexture::GetSurfaceSize(int32_t& width, int32_t& height) const {
    // The proxy has no surface of its own; its pixels live on the target's.
    width = height = 0;
}

TTextureRef FindTexture(const KString& name) {
    TAssetManager* manager = TAssetManager::Instance();
    TAssetRef asset = manager ? manager->Find(name) : TAssetRef();
    // Empty when there is no asset manager, no asset by that name, or the asset is not a texture.
    if (!asset || !asset->IsA(TTexture::ClassId())) return TTextureRef();
    return std::static_pointer_cast<TTexture>(asset);
}

} // namespace KS50
