#pragma once
// Conversions between the engine's 32-bit pixels (blue, green, red, alpha in
// memory) and the formats a device texture is stored in, by channel masks.

#include <cstdint>

#include "engine/base/color.h"
#include "platform/gpu/texture.h"

namespace KS50 {

struct TFormatMasks {
    uint32_t bits = 0; // per pixel; 0 for a format without masks
    uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

TFormatMasks GetFormatMasks(platform::gpu::Format format);
int32_t CountBits(uint32_t mask);
// The index of the lowest set bit; 0 for 0.
int32_t LowestBit(uint32_t mask);

// Writes a width × height image into a locked surface. Where the image is
// narrower or lower than the surface, its last column and row are written
// once more beside and below it, so that filtering at the border finds no
// stray texels. A format without masks writes nothing. Without alpha the
// alpha channel is made opaque.
bool WriteSurface(const platform::gpu::LockedRect& rect, const platform::gpu::SurfaceDesc& desc,
                  int32_t width, int32_t height, bool withAlpha, const TColor32* pixels);
// Reads width × height pixels of a locked surface into `out` (width per row);
// without alpha every alpha is 255. False, with a log line, for a format
// without masks.
bool ExtractSurface(const platform::gpu::SurfaceDesc& desc, int32_t width, int32_t height,
                    bool withAlpha, TColor32* out, const platform::gpu::LockedRect& rect);

} // namespace KS50
