#pragma once
// Texture data on the rendering device.

#include "platform/gpu/types.h"

namespace platform {
struct DeviceCaps;
}

namespace KS50 {

class TDxTextureData {
public:
    // Picks the pixel formats textures are made in for this device; false when
    // the device offers none the engine can use.
    static bool ChooseFormats(const platform::DeviceCaps& caps);
    // The device texture that holds the pixels; 0 while there is none. Textures
    // are not made on the device yet.
    platform::gpu::TextureHandle GetDeviceTexture() const { return 0; }
};

} // namespace KS50
