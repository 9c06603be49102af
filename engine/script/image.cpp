/*
 * Makes a window out of a described texture. Init reads the style keys, builds the texture name,
 * loads the texture (with a mask when one is given), drops opacity for alpha, optionally
 * autoscales, and hands texture and scale to SetImage. SetImage, SetRotate and SetFlipFlags store
 * their state and ask the window manager to redraw. The first two size the window through
 * TakeTextureSize, as texture size times scale. Draw renders the texture at the window's origin
 * with the stored alpha, scale and flips, and opens a 2D pass only when none is open.
 */
#include "image.h"

#include "engine/render/drawparams.h"
#include "engine/render/renderer.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

namespace {

// A quarter turn in radians (π/2), used by Draw for rotated images.
constexpr float kQuarterTurn = 1.5707964f;

void InvalidateWindows() {
    if (TWindowManager* manager = TWindowManager::Instance()) manager->Invalidate();
}

int32_t Rounded(float value) {
    // Adds 0.5 and truncates, which rounds to nearest for non-negative sizes: 100 × 0.75 = 75.0
    // gives 75, and 33 × 0.5 = 16.5 gives 17.
    return static_cast<int32_t>(value + 0.5f);
}

} // namespace

TImage::TImage(bool flag4) {
    AddConstructionFlags(kWindowOpaque | (flag4 ? uint32_t{kWindowFlag4} : 0u));
}

TWindow* TImage::ClassId() {
    return new TImage(true);
}

KString TImage::TextureName(const KString& image, bool alpha, bool mipmap) {
    KString name = image;
    if (alpha) name += "?alpha,";
    // The options form a query after the file name: with both, "pic.png" becomes
    // "pic.png?alpha,mipmap,"; with mipmap alone it becomes "pic.png?mipmap,". The "?" is written
    // once, by whichever option comes first.
    if (mipmap) name += alpha ? "mipmap," : "?mipmap,";
    return name;
}

float TImage::AutoScale(int32_t screenWidth, int32_t screenHeight, int32_t textureWidth,
                        int32_t textureHeight) {
    const float sx = textureWidth == 0
                         ? 1.0f
                         : static_cast<float>(screenWidth) / static_cast<float>(textureWidth);
    const float sy = textureHeight == 0
                         ? 1.0f
                         : static_cast<float>(screenHeight) / static_cast<float>(textureHeight);
    // For a 1024×768 texture on a 1280×720 screen, sx is 1.25 and sy is 0.9375, so 1.25 is used;
    // on 1280×1024, sy is about 1.33 and wins.
    return sy > 1.0f ? sy : sx;
}

void TImage::Init(TWindowStyle& style) {
    const KString image = style.GetString("image", "");
    const KString mask = style.GetString("mask", "");
    auto scale = static_cast<float>(style.GetNumber("scale", 1.0));
    const bool alpha = style.GetBool("alpha", false);
    const bool mipmap = style.GetBool("mipmap", false);
    int32_t flips = 0;
    if (style.GetBool("hflip", false)) flips |= kFlipHorizontal;
    if (style.GetBool("vflip", false)) flips |= kFlipVertical;
    m_drawFlags = flips;
    m_rotate = style.GetBool("rotate", false);
    const bool autoscale = style.GetBool("autoscale", false);

    const KString name = TextureName(image, alpha, mipmap);
    // Requesting alpha drops opacity whether or not the loaded texture turns out to have an alpha
    // channel.
    if (alpha) SetFlags(GetFlags() & ~kWindowOpaque);
    TTextureRef texture;
    // A mask is applied only together with an image; a mask alone leaves the window without a
    // texture.
    if (!mask.IsEmpty() && !image.IsEmpty()) {
        texture = TTexture::GetWithMask(name, mask);
    } else if (!image.IsEmpty()) {
        texture = TTexture::Get(name);
        if (texture && texture->HasAlpha()) SetFlags(GetFlags() & ~kWindowOpaque);
    }
    const auto& host = GetWindowHost();
    // Autoscale applies only when the scale was left at 1 and the host can report the screen size,
    // so an explicit "scale" key wins over "autoscale".
    if (texture && scale == 1.0f && autoscale && host.screenSize) {
        int32_t width = 0, height = 0;
        host.screenSize(width, height);
        scale = AutoScale(width, height, texture->GetWidth(), texture->GetHeight());
    }
    SetImage(texture, scale);
    // The base Init runs after SetImage, so a size given in the description replaces the one taken
    // from the texture.
    TWindow::Init(style);
}

void TImage::SetImage(const TTextureRef& texture, float scale) {
    m_texture = texture;
    m_scale = scale;
    TakeTextureSize();
    InvalidateWindows();
}

void TImage::TakeTextureSize() {
    // Without a texture the window keeps whatever size it had.
    if (!m_texture) return;
    const int32_t width = Rounded(static_cast<float>(m_texture->GetWidth()) * m_scale);
    const int32_t height = Rounded(static_cast<float>(m_texture->GetHeight()) * m_scale);
    // A quarter turn swaps the sides, so the texture's height becomes the window's width.
    if (m_rotate)
        SetSize(height, width);
    else
        SetSize(width, height);
}

void TImage::SetFlipFlags(int32_t flags) {
    m_drawFlags = flags;
    InvalidateWindows();
}

void TImage::SetRotate(bool rotate) {
    // Resizes only when the setting changes, but invalidates in every case.
    if (rotate != m_rotate) {
        m_rotate = rotate;
        TakeTextureSize();
    }
    InvalidateWindows();
}

void TImage::Draw() {
    TRenderer* renderer = TRenderer::Existing();
    if (!m_texture || !renderer) return;
    // Set only when this call actually opened the 2D pass, so End2d below closes only a pass that
    // Draw itself began.
    const bool opened = !renderer->IsIn2d() && renderer->Begin2d();
    TDrawParams params(TVec2(0.0f, 0.0f), m_alpha, m_scale,
                       m_drawFlags + TDrawParams::kPivotOffset);
    if (m_rotate) {
        // The turn takes the picture's height to the left of the origin: shift
        // it back by that height so that it fills the window (height wide).
        const float turnedWidth = static_cast<float>(m_texture->GetHeight()) * m_scale;
        params.transform[2] = TVec3(turnedWidth, 0.0f, 1.0f);
        params.transform.Rotate(kQuarterTurn);
    }
    m_texture->Draw(params);
    if (opened) renderer->End2d();
}

} // namespace KS50
