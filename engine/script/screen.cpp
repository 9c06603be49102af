/*
 * Builds the root screen window and draws it by filling the renderer's whole viewport, from the
 * origin, with its background colour and no texture.
 */
#include "screen.h"

#include "engine/render/renderer.h"

namespace KS50 {

TScreen::TScreen() {
    AddConstructionFlags(kWindowFlag4 | kWindowOpaque);
    SetName("_screen_");
}

TWindow* TScreen::ClassId() {
    return reinterpret_cast<TWindow*>(&TScreen::ClassId);
}

void TScreen::Draw() {
    TRenderer* renderer = TRenderer::Existing();
    if (!renderer) return;
    const TRect viewport = renderer->GetViewport();
    renderer->FillRect(TRect{0, 0, viewport.Width(), viewport.Height()}, m_background,
                       TTextureRef());
}

} // namespace KS50
