#pragma once
// Position arithmetic shared by the files that live in memory.

#include <cstdint>

namespace KS50 {

// The position after a seek (origins as in filedata.h; others keep it),
// clamped to 0..size. `clampedAbove` tells whether it was cut back to size.
int32_t SeekWithin(int32_t position, int32_t size, int32_t offset, int32_t origin,
                   bool& clampedAbove);
// Copies up to `count` bytes from data + position, no further than size.
// Answers the bytes copied (0 for a negative count).
int32_t CopyWithin(const uint8_t* data, int32_t size, int32_t position, void* buffer,
                   int32_t count);

} // namespace KS50
