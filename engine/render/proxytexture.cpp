#include "proxytexture.h"

#include "engine/render/surfacetexture.h"

namespace KS50 {

TTextureRef TProxyTexture::Create(const KString& name, const TRect& rect, const TTextureRef& target,
                                  bool rotated) {
    if (!dynamic_cast<TSurfaceTexture*>(target.get())) return TTextureRef();
    return std::make_shared<TProxyTexture>(name, rect, target, rotated);
}

TProxyTexture::TProxyTexture(const KString& name, const TRect& rect, const TTextureRef& target,
                             bool rotated)
    : m_target(target), m_rect(rect), m_rotated(rotated), m_name(name) {
    const TDxTextureData* data = static_cast<TSurfaceTexture*>(target.get())->GetData();
    const auto width = static_cast<float>(data->GetAllocWidth());
    const auto height = static_cast<float>(data->GetAllocHeight());
    m_subRect[0] = static_cast<float>(rect.left) / width;
    m_subRect[1] = static_cast<float>(rect.top) / height;
    m_subRect[2] = static_cast<float>(rect.Width()) / width;
    m_subRect[3] = static_cast<float>(rect.Height()) / height;
}

int32_t TProxyTexture::GetWidth() const {
    return m_rotated ? m_rect.Height() : m_rect.Width();
}

int32_t TProxyTexture::GetHeight() const {
    return m_rotated ? m_rect.Width() : m_rect.Height();
}

bool TProxyTexture::GetSubRect(float rect[4], bool& rotated) const {
    for (int i = 0; i < 4; ++i)
        rect[i] = m_subRect[i];
    rotated = m_rotated;
    return true;
}

} // namespace KS50
