#pragma once
// JPEG images through the engine's files, in the engine's pixel layout: bytes
// blue, green, red, then 255; rows top to bottom. JPEG never carries alpha.
// The library's messages, warnings included, go to the log.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

// Decodes to tightly packed rows, released with ReleaseJpegPixels. A file cut
// short still loads: the missing rows come from the library's end-of-data
// handling, with a warning in the log.
bool LoadJpegPixels(const KString& name, uint8_t*& pixels, int32_t& width, int32_t& height);
// Quality 0 to 1, times 100 and truncated; the fourth byte of each pixel is
// ignored. A library error returns false and leaves the file untouched.
bool SaveJpegPixels(const KString& name, float quality, int32_t width, int32_t height,
                    int32_t stride, const uint8_t* pixels);
void ReleaseJpegPixels(uint8_t* pixels);

} // namespace KS50
