// TObject hit tests: bounds and pixel alpha for an upright image; for a
// turned one, the pixel under the point rendered into a tiny target and
// read back.
#include "object.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/render/surfacetexture.h"
#include "game/objects/staticimage.h"

namespace {

using namespace KS50;

constexpr int32_t kProbeSide = 4;
// The probe pixel; the point under test is drawn onto it.
constexpr int32_t kProbe = 1;
constexpr int32_t kRenderedAlphaThreshold = 20;

// The turned image's bounding box, each side truncated toward zero; empty
// without an image or texture.
TRect RotatedBounds(StaticImage* image) {
    constexpr int32_t kFar = 10000000;
    if (!image || !image->GetTexture()) return TRect{kFar, kFar, -kFar, -kFar};
    if (image->dirty) image->UpdateTransform();
    TVec2 corners[4];
    image->GetTexture()->GetCorners(image->draw, corners, nullptr);
    float left = corners[0].x, top = corners[0].y, right = left, bottom = top;
    for (const TVec2& corner : corners) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
    }
    return TRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                 static_cast<int32_t>(bottom)};
}

// Renders the image so that (x, y) lands on the probe pixel of the target.
bool RenderProbe(const StaticImage& image, int32_t x, int32_t y, const TTextureRef& target) {
    TRenderer* renderer = TRenderer::Instance();
    if (!renderer->BeginRenderTarget(target)) return false;
    renderer->FillRect(TRect{kProbe, kProbe, kProbe + 1, kProbe + 1},
                       TColor(0.0f, 0.0f, 0.0f, 0.0f), TTextureRef());
    {
        TRender2dScope scope;
        scope.began = renderer->Begin2d();
        TDrawParams params = image.draw;
        params.transform[2].x -= static_cast<float>(x - kProbe);
        params.transform[2].y -= static_cast<float>(y - kProbe);
        // The object's alpha plays no part in the test.
        params.alpha = 1.0f;
        image.GetTexture()->Draw(params);
    }
    renderer->EndRenderTarget();
    return true;
}

} // namespace

bool TObject::HitTest(int32_t px, int32_t py, bool respectLock) {
    lastHit = false;
    if (!checkOnlyBounds && !visible) return false;
    if (respectLock && locked) return false;
    lastHit = HitTestPixel(px, py);
    return lastHit;
}

bool TObject::GetLastHit(int32_t, int32_t, bool respectLock) {
    if (!checkOnlyBounds && !visible) return false;
    if (respectLock && locked) return false;
    return lastHit;
}

bool TObject::HitTestPixel(int32_t px, int32_t py) {
    if (angle != 0.0f) return HitTestRotated(px, py);
    const bool inside = visible && alpha > 0.0f && boundLeft <= px && px < boundLeft + boundWidth &&
                        boundTop <= py && py < boundTop + boundHeight;
    if (alphaThreshold == 0) return inside;
    if (!inside || !image) return false;
    return image->HitTestAlpha(px - x, py - y, alphaThreshold);
}

bool TObject::HitTestRotated(int32_t px, int32_t py) {
    const TRect bounds = RotatedBounds(image.get());
    if (px < bounds.left || px >= bounds.right || py < bounds.top || py >= bounds.bottom)
        return false;
    const TTextureRef target =
        TTexture::Create(kProbeSide, kProbeSide, true, TSurfaceTexture::kRenderTarget);
    if (!target || !RenderProbe(*image, px, py, target)) return false;
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    if (!target->LockRead(pixels, pitch)) return false;
    const int32_t probeAlpha = pixels[static_cast<size_t>(kProbe) * pitch + kProbe].GetAlpha();
    target->Unlock();
    return probeAlpha >= kRenderedAlphaThreshold;
}
