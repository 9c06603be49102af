#pragma once
// What the image codecs share: the bound on decoded sizes and the way a save
// reaches its file only once the whole image is encoded.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

class TFile;

// Headers that claim more are refused before anything is allocated: no
// texture is wider or taller than kMaxImageSide, and the game's pictures stay
// far below kMaxImagePixels (64 MB of decoded pixels).
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = 4096 * 4096;

// True for 1 to kMaxImageSide pixels each way and at most kMaxImagePixels.
bool IsImageSizeAcceptable(uint32_t width, uint32_t height);

// Writes everything the scratch file holds to the named file; false when it
// cannot be opened or takes fewer bytes. Codecs encode into a "buffer:" file
// first, so that a codec error leaves the target untouched.
bool WriteImageFile(const KString& name, TFile& scratch);

} // namespace KS50
