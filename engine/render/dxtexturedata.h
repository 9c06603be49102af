#pragma once
// Texture data on the rendering device.

namespace platform {
struct DeviceCaps;
}

namespace KS50 {

class TDxTextureData {
public:
    // Picks the pixel formats textures are made in for this device; false when
    // the device offers none the engine can use.
    static bool ChooseFormats(const platform::DeviceCaps& caps);
};

} // namespace KS50
