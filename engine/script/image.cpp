#include "image.h"

#include "engine/script/windowmanager.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

TImage::TImage(bool flag4) {
    if (flag4) AddConstructionFlags(kWindowFlag4);
}

TWindow* TImage::ClassId() {
    return new TImage(true);
}

void TImage::Init(TWindowStyle& style) {
    const KString image = style.GetString("image", "");
    const auto scale = static_cast<float>(style.GetNumber("scale", 1.0));
    SetImage(image.IsEmpty() ? TTextureRef() : TTexture::Get(image), scale);
    TWindow::Init(style);
}

void TImage::SetImage(const TTextureRef& texture, float scale) {
    m_texture = texture;
    m_scale = scale;
    if (m_texture)
        SetSize(static_cast<int32_t>(static_cast<float>(m_texture->GetWidth()) * scale + 0.5f),
                static_cast<int32_t>(static_cast<float>(m_texture->GetHeight()) * scale + 0.5f));
    if (TWindowManager* manager = TWindowManager::Instance()) manager->Invalidate();
}

} // namespace KS50
