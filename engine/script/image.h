#pragma once
// A window showing one texture, made by the "Bitmap" window type; buttons
// use it for their state images and sliders for their thumb.

#include <cstdint>

#include "engine/render/texture.h"
#include "engine/script/window.h"

namespace KS50 {

class TImage : public TWindow {
public:
    // Draw flags that mirror the image (they may be combined).
    static constexpr int32_t kFlipHorizontal = 0x11, kFlipVertical = 0x12;

    // With `flag4`, the window flag 4 is set. Every image starts opaque;
    // Init clears that for images with alpha.
    explicit TImage(bool flag4);

    // The creator of the "Bitmap" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TImage"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TImage::ClassId || TWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    ~TImage() override = default;
    // Loads the described image, then reads the window's own keys, so that a
    // size in the description wins over the image's.
    void Init(TWindowStyle& style) override;
    // The texture at the window's origin, turned a quarter when rotated.
    void Draw() override;

    // Keeps both; with a texture the window takes its size times the scale,
    // rounded to the nearest pixel (width and height exchanged when rotated).
    void SetImage(const TTextureRef& texture, float scale);
    TTextureRef GetTexture() const { return m_texture; }
    void SetFlipFlags(int32_t flags);
    // Resizes for the new setting when it changes and there is a texture.
    void SetRotate(bool rotate);

    // The texture name for an image file with the "alpha" and "mipmap" keys.
    static KString TextureName(const KString& image, bool alpha, bool mipmap);
    // The "autoscale" factor of a texture on a screen: the height ratio when it
    // is above 1, else the width ratio (a ratio is 1 for a texture side of 0).
    static float AutoScale(int32_t screenWidth, int32_t screenHeight, int32_t textureWidth,
                           int32_t textureHeight);

private:
    void TakeTextureSize();

    TTextureRef m_texture;
    float m_scale = 1.0f;
    float m_alpha = 1.0f;
    int32_t m_drawFlags = 0;
    bool m_rotate = false;
};

} // namespace KS50
