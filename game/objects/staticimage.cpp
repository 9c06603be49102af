/*
 * Wraps a texture with placement state and a cached draw record. Placement setters set dirty, and
 * Draw rebuilds the transform through UpdateTransform before drawing. Every texture load and
 * lookup in this file goes through g_makers, the pair of functions most recently installed by
 * SetImageTextureMakers. The alpha hit test locks the texture and reads one pixel.
 */
#include "staticimage.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/fileregistry.h"

using namespace KS50;

namespace {

// Starts with the engine functions given as defaults in the header; SetImageTextureMakers replaces
// both together.
TImageTextureMakers g_makers;

KString ToKString(const std::string& text) {
    return KString(text.c_str());
}

} // namespace

void SetImageTextureMakers(const TImageTextureMakers& makers) {
    g_makers = makers;
}

// Starts the draw record with a zero vector, scale 1 by 1 and flags 0, then sets normal blending.
StaticImage::StaticImage() : draw(TVec2(), 1.0f, 1.0f, 0) {
    draw.blendMode = kBlendNormal;
}

void StaticImage::Load(const std::string& newName) {
    Unload();
    if (newName.empty()) return;
    name = newName;
    // Tries the jpg colour with the png mask first and the bare name second. A log line is written
    // only when both fail.
    texture = g_makers.getWithMask(ToKString(name + ".jpg"), ToKString(name + ".png"));
    if (!texture) texture = g_makers.get(ToKString(name));
    if (!texture)
        WriteLog(Format("Cannot open the picture %s%s", ToKString(name),
                        UnresolvableReason(ToKString(name))));
}

void StaticImage::Unload() {
    // A texture is dropped only when a name is set, so a texture given through SetTexture to an
    // image never loaded by name stays.
    if (texture && !name.empty()) texture.reset();
}

void StaticImage::CopyFrom(const StaticImage& other, bool textureOnly) {
    texture = other.texture;
    if (textureOnly) return;
    alpha = other.alpha;
    angle = other.angle;
    x = other.x;
    y = other.y;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    pivotSet = other.pivotSet;
    draw = other.draw;
    // The copied transform is rebuilt at the next draw from the copied placement, but with this
    // image's own offsets and centred flag.
    dirty = true;
}

void StaticImage::SetPositionF(float newX, float newY, bool isCentred) {
    x = newX;
    y = newY;
    centred = isCentred;
    dirty = true;
}

void StaticImage::SetPosition(int32_t newX, int32_t newY, bool isCentred) {
    SetPositionF(static_cast<float>(newX), static_cast<float>(newY), isCentred);
}

void StaticImage::SetOffset(int32_t dx, int32_t dy) {
    offsetX = dx;
    offsetY = dy;
    dirty = true;
}

void StaticImage::SetAngle(float newAngle) {
    angle = newAngle;
    dirty = true;
}

void StaticImage::SetScaleXY(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
    dirty = true;
}

void StaticImage::StretchTo(float width, float height) {
    const int32_t pictureWidth = GetWidth(), pictureHeight = GetHeight();
    if (pictureWidth <= 0 || pictureHeight <= 0) return;
    const float sx = width / static_cast<float>(pictureWidth);
    const float sy = height / static_cast<float>(pictureHeight);
    // For example, a 200×100 picture stretched to 400×50 gets scale 2 by 0.5. The transform is
    // marked dirty only when the scale changes.
    if (sx != scaleX || sy != scaleY) SetScaleXY(sx, sy);
}

void StaticImage::SetPivot(int32_t px, int32_t py) {
    draw.pivot = TVec2(static_cast<float>(px), static_cast<float>(py));
    draw.flags |= TDrawParams::kPivotOffset;
    // pivotSet stops UpdateTransform from resetting this pivot to zero.
    pivotSet = true;
}

void StaticImage::SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    draw.source = TRect{left, top, right, bottom};
    draw.flags |= TDrawParams::kSourceRect;
}

void StaticImage::SetSourceRectXYWH(int32_t left, int32_t top, int32_t width, int32_t height) {
    SetSourceRect(left, top, left + width, top + height);
}

void StaticImage::SetAdditive(bool on) {
    // Turning it off sets kBlendKeep, not normal blending.
    draw.blendMode = on ? kBlendAdditive : kBlendKeep;
}

void StaticImage::Draw(float alphaFactor) {
    if (!texture || texture->GetWidth() == 0 || !visible) return;
    if (dirty) UpdateTransform();
    // The alpha is recomputed on every draw, for example 0.5 × 1.0 = 0.5.
    draw.alpha = alpha * alphaFactor;
    // An invisible picture would still cost a texture switch.
    if (draw.alpha <= 0.0f) return;
    texture->Draw(draw);
}

// Scales, then rotates, then sets the translation row to the position plus the offset. When
// centred, the pivot moves to the middle of the source rectangle, or of the texture; for example,
// source {0, 0, 64, 32} gives (32, 16). Otherwise the pivot is reset to zero unless SetPivot has
// set one.
void StaticImage::UpdateTransform() {
    dirty = false;
    draw.transform.SetIdentity();
    draw.transform.Scale(scaleX, scaleY);
    draw.transform.Rotate(angle);
    draw.transform[2] =
        TVec3(x + static_cast<float>(offsetX), y + static_cast<float>(offsetY), 1.0f);
    if (centred) {
        const TRect& source = draw.source;
        if (draw.flags & TDrawParams::kSourceRect)
            draw.pivot = TVec2(static_cast<float>(source.left + source.Width() / 2),
                               static_cast<float>(source.top + source.Height() / 2));
        else if (texture)
            draw.pivot = TVec2(static_cast<float>(texture->GetWidth() / 2),
                               static_cast<float>(texture->GetHeight() / 2));
    } else if (!pivotSet) {
        draw.pivot = TVec2();
        draw.flags |= TDrawParams::kPivotOffset;
    }
}

int32_t StaticImage::GetWidth() const {
    // For example, a frame 32 pixels wide on a 128-pixel texture gives 32.
    if (draw.source.Width() > 0) return draw.source.Width();
    return texture ? texture->GetWidth() : 0;
}

int32_t StaticImage::GetHeight() const {
    if (draw.source.Height() > 0) return draw.source.Height();
    return texture ? texture->GetHeight() : 0;
}

int32_t StaticImage::GetCenterX() const {
    const int32_t width = draw.source.Width();
    // For example, centred with width 65 and x 10 gives 10 + 32 = 42, because the half is taken in
    // integers.
    return static_cast<int32_t>(centred && width != 0 ? x + static_cast<float>(width / 2) : x);
}

int32_t StaticImage::GetCenterY() const {
    const int32_t height = draw.source.Height();
    return static_cast<int32_t>(centred && height != 0 ? y + static_cast<float>(height / 2) : y);
}

bool StaticImage::HitTestAlpha(int32_t px, int32_t py, int32_t threshold) const {
    // The coordinates are relative to the texture's top-left corner, and points outside it are
    // rejected before the lock. The pitch is counted in TColor32 elements per row.
    if (!texture || px < 0 || py < 0) return false;
    if (px > texture->GetWidth() - 1 || py > texture->GetHeight() - 1) return false;
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    if (!texture->LockRead(pixels, pitch)) return false;
    const int32_t pixelAlpha = pixels[static_cast<size_t>(py) * pitch + px].GetAlpha();
    texture->Unlock();
    return pixelAlpha >= threshold;
}

KS50::TTextureRef TextureByName(const std::string& name) {
    return g_makers.get(ToKString(name));
}

KS50::TTextureRef TextureByAssetName(const std::string& name) {
    const KString text = ToKString(name);
    // A name containing "_" uses the same name for both colour and mask.
    if (name.find('_') != std::string::npos) return g_makers.getWithMask(text, text);
    return g_makers.get(text);
}
