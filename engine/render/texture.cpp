/*
 * Implements the shared parts of the abstract texture: lookup through the asset cache with a
 * surface-texture fallback, class identity for IsA checks, sprite drawing in 2D mode, and the
 * corner geometry of a draw. DrawSprite builds draw parameters and hands them to the subclass's
 * Draw. GetCorners turns those parameters into four transformed corners and texture coordinates. A
 * one-way process-wide flag changes how GetCorners mirrors.
 */
#include "texture.h"

#include <atomic>
#include <utility>

#include "engine/assets/assetmanager.h"
#include "engine/base/settingsmap.h"
#include "engine/render/drawparams.h"
#include "engine/render/renderer.h"
#include "engine/render/surfacetexture.h"

namespace KS50 {

namespace {

std::atomic<bool> g_noFlipCenter{false};
constexpr int32_t kMaxTextureSize = 2048;

} // namespace

// Only a cached asset whose IsA accepts the texture class is reused; anything else under the name
// falls through to creating a surface texture.
TTextureRef TTexture::Get(const KString& name) {
    if (TAssetManager* manager = TAssetManager::Instance())
        if (TAssetRef cached = manager->Find(name); cached && cached->IsA(ClassId()))
            return std::static_pointer_cast<TTexture>(cached);
    return TSurfaceTexture::CreateFromFile(name, false);
}

TTextureRef TTexture::GetWithMask(const KString& color, const KString& mask) {
    return TSurfaceTexture::CreateWithMask(color, mask, false);
}

TTextureRef TTexture::Create(int32_t width, int32_t height, bool alpha, int32_t kind) {
    return TSurfaceTexture::Create(width, height, alpha, kind, false, true);
}

// Each class's id is the address of its own function-local static, which is distinct for the whole
// run.
TClassId TTexture::ClassId() {
    static const char token = 0;
    return &token;
}

void TTexture::DrawSprite(float x, float y, float alpha, float scale, float rotation,
                          int32_t flags) {
    TRenderer* renderer = TRenderer::Existing();
    if (!renderer || !renderer->IsIn2d()) return;
    TDrawParams params(TVec2(x, y), alpha, scale, flags);
    if (GetSettingBool("fixdrawsprite")) params.blendMode = kBlendNormal;
    params.transform.Rotate(rotation);
    Draw(params);
}

void TTexture::GetCorners(const TDrawParams& params, TVec2 corners[4], TVec2* uv) const {
    const int32_t flags = params.flags;
    const bool turned = (flags & TDrawParams::kSourceTurned) != 0;
    TRect rect{0, 0, GetWidth(), GetHeight()};
    float w = static_cast<float>(rect.right), h = static_cast<float>(rect.bottom);
    if (flags & TDrawParams::kSourceRect) {
        rect = params.source;
        // A turned source is stored sideways, so its rectangle's height becomes the drawn width.
        w = static_cast<float>(turned ? rect.bottom - rect.top : rect.right - rect.left);
        h = static_cast<float>(turned ? rect.right - rect.left : rect.bottom - rect.top);
    }
    // E.g. a 100x50 image with no pivot flag gives p = (-50, -25), so the corners run (-50,-25),
    // (50,-25), (50,25), (-50,25).
    const TVec2 p = (flags & TDrawParams::kPivotOffset) ? TVec2(-params.pivot.x, -params.pivot.y)
                                                        : TVec2(-w / 2.0f, -h / 2.0f);
    // When turned, the image's top-left lands on the box's top-right, a quarter turn.
    if (turned) {
        corners[0] = TVec2(p.x + w, p.y);
        corners[1] = TVec2(p.x + w, p.y + h);
        corners[2] = TVec2(p.x, p.y + h);
        corners[3] = p;
    } else {
        corners[0] = p;
        corners[1] = TVec2(p.x + w, p.y);
        corners[2] = TVec2(p.x + w, p.y + h);
        corners[3] = TVec2(p.x, p.y + h);
    }
    if ((flags & TDrawParams::kMirrorBySwap) || IsNoFlipCenter()) {
        // The image mirrors inside its own rectangle.
        if (flags & TDrawParams::kMirrorY) {
            std::swap(corners[0].y, corners[2].y);
            std::swap(corners[1].y, corners[3].y);
        }
        if (flags & TDrawParams::kMirrorX) {
            std::swap(corners[0].x, corners[2].x);
            std::swap(corners[1].x, corners[3].x);
        }
    } else {
        // The image mirrors about the pivot.
        for (int i = 0; i < 4; ++i) {
            // Negation mirrors about the origin, which is the pivot, or the centre without
            // kPivotOffset. With a pivot of (0, 0), a mirror in x moves 0..w to -w..0.
            if (flags & TDrawParams::kMirrorY) corners[i].y = -corners[i].y;
            if (flags & TDrawParams::kMirrorX) corners[i].x = -corners[i].x;
        }
    }
    for (int i = 0; i < 4; ++i)
        corners[i] = TransformPoint(corners[i], params.transform);
    if (!uv) return;
    const auto width = static_cast<float>(GetWidth()), height = static_cast<float>(GetHeight());
    // The uv values use the source rectangle as given, even when turned. Without a source
    // rectangle they run from (0,0) to (1,1).
    uv[0] = TVec2(static_cast<float>(rect.left) / width, static_cast<float>(rect.top) / height);
    uv[1] = TVec2(static_cast<float>(rect.right) / width, static_cast<float>(rect.bottom) / height);
}

void SetNoFlipCenter() {
    g_noFlipCenter.store(true);
}

bool IsNoFlipCenter() {
    return g_noFlipCenter.load();
}

int32_t GetMaxTextureSize() {
    return kMaxTextureSize;
}

} // namespace KS50
