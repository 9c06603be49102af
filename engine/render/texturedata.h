#pragma once
// The device side of a surface texture as the texture layer sees it: the
// sizes, flags and names of its pixels and the operations on them. The
// platform makes the concrete kind (TDxTextureData).

#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/kstring.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace KS50 {

class TTextureData {
public:
    // Flags.
    static constexpr uint8_t kPartial = 0x01; // the image covers only part of the surface
    static constexpr uint8_t kRenderTarget = 0x02;
    static constexpr uint8_t kAlpha = 0x04;
    static constexpr uint8_t kAlphaFromImage = 0x08; // the image file decides kAlpha
    static constexpr uint8_t kMipmap = 0x10;
    static constexpr uint8_t kSlow = 0x20; // system memory only, exact size, never drawn
    static constexpr uint8_t kDynamic = 0x40;
    static constexpr uint8_t kKeepPixels = 0x80; // the decoded pixels stay for a restore
    // State flags, owned by the texture layer.
    static constexpr uint8_t kCreated = 0x01;
    static constexpr uint8_t kLocked = 0x02;
    static constexpr uint8_t kNoRotate = 0x04;

    virtual ~TTextureData() = default;
    // Frees the device resources (device lost or destroyed).
    virtual void Release() = 0;
    // Rebuilds them after a reset.
    virtual void Restore() = 0;
    // Uploads an image into the surface; false without a device texture.
    virtual bool SetPixels(int32_t width, int32_t height, const TColor32* pixels) = 0;
    // Makes the device texture for an image of this size, zeroed when clear is set.
    virtual bool Create(int32_t width, int32_t height, bool clear) = 0;
    // Copies a rectangle (the whole image when null) into the destination at (x, y).
    virtual void CopyTo(int32_t x, int32_t y, const TRect* rect,
                        const TTextureRef& destination) = 0;
    virtual void Clear() = 0;
    // Mode 0 read-write, 1 read-only, 2 write; pitch in pixels.
    virtual bool Lock(TColor32*& pixels, int32_t& pitch, int32_t mode) = 0;
    virtual void Unlock() = 0;
    virtual void PreLoad() {}
    // Compressed images of another platform: always false, with a log line.
    virtual bool LoadPvr(const KString& color, const KString& alpha);
    // Reads the image of a name with options (and a mask image, when one is
    // named or a ".mask.png" companion exists), merges the mask into the alpha
    // and uploads the result; false when a file is missing or cannot be
    // decoded, or the image is too large for a texture without "autoslow".
    bool LoadFromFile(const KString& name, const KString& mask);

    KString name;                            // the texture name as asked for, options included
    KString maskName;                        // the alpha image's name; empty when there is none
    int32_t width = 0, height = 0;           // of the image
    int32_t allocWidth = 0, allocHeight = 0; // of the surface
    TColor32* keptPixels = nullptr;          // with kKeepPixels; owned by the texture layer
    float uOffset = 0.0f, vOffset = 0.0f;
    float uScale = 1.0f, vScale = 1.0f; // the part of the surface the image covers
    uint8_t flags = 0;
    uint8_t stateFlags = 0;
};

} // namespace KS50
