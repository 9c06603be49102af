#pragma once
// The fuzz input as an image file: registered as a memory block under a name,
// so that the codecs read it through the engine's files, and a check that a
// decoded buffer holds every pixel it claims.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/kstring.h"
#include "engine/files/fileregistry.h"

namespace fuzzsupport {

inline KS50::KString RegisterInput(const char* name, const uint8_t* data, size_t size) {
    // A null address would unregister the name; an empty input still needs one.
    static const uint8_t empty = 0;
    KS50::RegisterMemoryFile(name, size ? data : &empty, size);
    return name;
}

// Reads every byte, so the sanitizer sees a buffer shorter than claimed.
inline void TouchPixels(const uint8_t* pixels, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || !pixels) std::abort();
    unsigned sum = 0;
    for (size_t i = 0; i < static_cast<size_t>(width) * height * 4; ++i)
        sum += pixels[i];
    volatile unsigned sink = sum;
    (void)sink;
}

} // namespace fuzzsupport
