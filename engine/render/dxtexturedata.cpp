#include "dxtexturedata.h"

#include "engine/render/dxerror.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"

namespace KS50 {

namespace gpu = platform::gpu;

TDxTextureData::TDxTextureData(int32_t width, int32_t height, uint32_t flags)
    : m_width(width), m_height(height), m_flags(flags),
      m_pixels(static_cast<size_t>(width) * height) {}

TDxTextureData::~TDxTextureData() {
    if (gpu::Device* device = gpu::GetDevice(); device && m_texture)
        device->ReleaseTexture(m_texture);
}

// Every texture is kept as 32-bit blue, green, red, alpha; a device must take that upload.
bool TDxTextureData::ChooseFormats(const platform::DeviceCaps& caps) {
    return caps.bgraUpload;
}

gpu::TextureHandle TDxTextureData::GetDeviceTexture() {
    gpu::Device* device = gpu::GetDevice();
    if (!device || m_width <= 0 || m_height <= 0) return 0;
    if (!m_texture) {
        const auto w = static_cast<uint32_t>(m_width), h = static_cast<uint32_t>(m_height);
        if (const auto result = device->CreateTexture(w, h, m_texture)) ReportDxError(result);
        m_dirty = true;
    }
    // A render target's pixels live on the device.
    if (m_texture && m_dirty && !(m_flags & kRenderTarget)) {
        const auto result =
            device->UploadTexture(m_texture, -1, static_cast<uint32_t>(m_width),
                                  static_cast<uint32_t>(m_height), &m_pixels[0].argb);
        if (result) ReportDxError(result);
    }
    m_dirty = false;
    return m_texture;
}

void TDxTextureData::DropDeviceTexture() {
    m_texture = 0;
    m_dirty = true;
}

TColor32* TDxTextureData::Lock(int32_t& pitch) {
    pitch = m_width;
    return m_pixels.empty() ? nullptr : m_pixels.data();
}

} // namespace KS50
