#pragma once
// JPEG-2000 images (JP2 files and J2K/JPC code streams) through the engine's
// files, in the engine's pixel layout: bytes blue, green, red, alpha; rows top
// to bottom, tightly packed. Only the registered formats are recognised.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

// Registers the formats "jp2" and "jpc" once, before any load; the table is
// cleared at exit.
void RegisterJpeg2000Formats();
void ClearJpeg2000Formats();

// Colour images take red, green, blue and alpha from components 0 to 3, grey
// images grey and alpha from components 0 and 1; a missing component leaves 0
// (colour) or 255 (alpha), and hasAlpha tells whether alpha was read. False for
// unknown formats and images that cannot be decoded, with one log line.
bool LoadJpeg2000Pixels(const KString& name, uint8_t*& pixels, int32_t& width, int32_t& height,
                        bool& hasAlpha);
void ReleaseJpeg2000Pixels(uint8_t* pixels);

} // namespace KS50
