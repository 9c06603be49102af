#include "surfacetexture.h"

namespace KS50 {

std::shared_ptr<TSurfaceTexture> TSurfaceTexture::Create(int32_t width, int32_t height,
                                                         uint32_t flags) {
    return std::make_shared<TSurfaceTexture>(width, height, flags);
}

TSurfaceTexture::TSurfaceTexture(int32_t width, int32_t height, uint32_t flags)
    : m_width(width), m_height(height), m_data(width, height, flags) {}

bool TSurfaceTexture::Lock(TColor32*& pixels, int32_t& pitch) {
    pixels = m_data.Lock(pitch);
    return pixels != nullptr;
}

} // namespace KS50
