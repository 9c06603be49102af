#pragma once
// Texture data on the rendering device: a CPU copy of the pixels that any
// thread may fill, and the device texture made and updated from it on the
// main thread when it is next bound.

#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "platform/gpu/types.h"

namespace platform {
struct DeviceCaps;
}

namespace KS50 {

class TDxTextureData {
public:
    static constexpr uint32_t kRenderTarget = 0x02;

    TDxTextureData(int32_t width, int32_t height, uint32_t flags);
    ~TDxTextureData();
    TDxTextureData(const TDxTextureData&) = delete;
    TDxTextureData& operator=(const TDxTextureData&) = delete;

    // Picks the pixel formats textures are made in for this device; false when
    // the device offers none the engine can use.
    static bool ChooseFormats(const platform::DeviceCaps& caps);

    // The device texture, made or brought up to date first; 0 without a device.
    platform::gpu::TextureHandle GetDeviceTexture();
    // Forgets the device texture (its device is gone); the pixels stay.
    void DropDeviceTexture();

    uint32_t GetFlags() const { return m_flags; }
    int32_t GetAllocWidth() const { return m_width; }
    int32_t GetAllocHeight() const { return m_height; }
    // The pixels, `pitch` in pixels; the device copy is refreshed at the next bind.
    TColor32* Lock(int32_t& pitch);
    void Unlock() { m_dirty = true; }

private:
    int32_t m_width, m_height;
    uint32_t m_flags;
    std::vector<TColor32> m_pixels;
    platform::gpu::TextureHandle m_texture = 0;
    bool m_dirty = true;
};

} // namespace KS50
