#pragma once
// A window showing one texture, made by the "Bitmap" window type. So far it
// loads "image" and takes its size; it draws nothing yet.

#include "engine/render/texture.h"
#include "engine/script/window.h"

namespace KS50 {

class TImage : public TWindow {
public:
    // With `flag4`, the window flag 4 is set.
    explicit TImage(bool flag4);

    // The creator of the "Bitmap" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TImage"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TImage::ClassId || TWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    // Reads "image" and "scale", then the window's own keys.
    void Init(TWindowStyle& style) override;

    // Keeps both; with a texture the window takes its size times the scale,
    // rounded to the nearest pixel.
    void SetImage(const TTextureRef& texture, float scale);
    TTextureRef GetTexture() const { return m_texture; }

private:
    TTextureRef m_texture;
    float m_scale = 1.0f;
};

} // namespace KS50
