#pragma once
// PNG images through the engine's files, in the engine's pixel layout: bytes
// blue, green, red, alpha; rows top to bottom. Every call keeps its own
// library state, so loads and saves may run on several threads at once.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

// Decodes to tightly packed rows (channels is always 4). A buffer already in
// `pixels` is released first, so pass null or one from an earlier PNG load.
// False after a decoding error releases that buffer too and leaves `pixels`
// null; it stays untouched when the file cannot be opened or is not a PNG.
// Bad files log one line.
bool DecodePngFile(const KString& name, uint8_t*& pixels, int32_t& width, int32_t& height,
                   int32_t& channels, bool& hasAlpha);
// DecodePngFile without the channel count. hasAlpha is true for grey or colour
// with alpha and for a palette with a transparency chunk.
bool LoadPngPixels(const KString& name, uint8_t*& pixels, int32_t& width, int32_t& height,
                   bool& hasAlpha);
// Writes 8-bit RGBA, not interlaced; row r starts at pixels + r * stride.
// The file is written only once the whole image is encoded.
bool EncodePngFile(const KString& name, const uint8_t* pixels, int32_t width, int32_t height,
                   int32_t stride);
// EncodePngFile; PNG has no quality, so it is ignored.
bool SavePngPixels(const KString& name, float quality, int32_t width, int32_t height,
                   int32_t stride, const uint8_t* pixels);
void ReleasePngPixels(uint8_t* pixels);

} // namespace KS50
