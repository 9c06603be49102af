/*
 * Builds an image widget from a layout record and draws its picture at natural size or scaled to
 * fit the widget's rectangle, centred. Create copies the record and, where the width or height is
 * 0, takes the loaded texture's size. DrawSelf works out the fit scale and centring offsets on
 * every draw before placing the picture. The hover cursor is set on enter and reset on leave only
 * when the hand-cursor flag is on.
 */
#include "game/ui/myimage.h"

#include <algorithm>

#include "game/ui/gamecursors.h"
#include "game/ui/uielements.h"

TMyImage* TMyImage::Create(const TUIMyImage& record, TMyWindowContainer* parent) {
    auto* image = new TMyImage(parent);
    image->m_windowId = record.id;
    image->m_name = record.name;
    image->SetGeometry(record.x, record.y, record.width, record.height);
    image->m_handCursor = record.handCursor;
    image->m_drawMode = record.drawMode;
    image->m_hoverCursor = record.cursorOver;
    image->m_picture.SetPosition(record.x, record.y, false);
    image->m_picture.Load(record.image);
    const KS50::TTextureRef texture = image->m_picture.GetTexture();
    if (image->m_width == 0) image->m_width = texture ? texture->GetWidth() : 0;
    if (image->m_height == 0) image->m_height = texture ? texture->GetHeight() : 0;
    return image;
}

void TMyImage::DrawSelf() {
    if (!m_visible) return;
    m_fitOffsetX = m_fitOffsetY = 0;
    const float scale = m_drawMode == kDrawFit ? Fit() : 1.0f;
    m_picture.SetScale(scale);
    m_picture.SetPosition(DrawX() + m_fitOffsetX, DrawY() + m_fitOffsetY, false);
    m_picture.Draw(DrawAlpha());
}

void TMyImage::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (m_handCursor) TGameCursors::Instance()->SetCursor(m_hoverCursor);
}

void TMyImage::OnMouseLeave() {
    if (m_handCursor) TGameCursors::Instance()->SetDefault();
    TMyWindow::OnMouseLeave();
}

float TMyImage::Fit() {
    const KS50::TTextureRef texture = m_picture.GetTexture();
    // Without a picture there is nothing to fit (and nothing is drawn).
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return 1.0f;
    const auto tw = static_cast<float>(texture->GetWidth());
    const auto th = static_cast<float>(texture->GetHeight());
    const float scale =
        std::min(static_cast<float>(m_width) / tw, static_cast<float>(m_height) / th);
    // Example: a 200x100 rectangle and a 400x100 texture give scale min(0.5, 1.0) = 0.5, a 200x50
    // picture, and offsets (200-200)/2 = 0 and (100-50)/2 = 25.
    m_fitOffsetX = (m_width - static_cast<int32_t>(tw * scale)) / 2;
    m_fitOffsetY = (m_height - static_cast<int32_t>(th * scale)) / 2;
    return scale;
}
