/*
 * Seek and copy arithmetic for the in-memory files, kept free of file state so that each caller
 * passes in its own position, size and data.
 */
#include "engine/files/memoryspan.h"

#include <algorithm>
#include <cstring>

#include "engine/files/filedata.h"

namespace KS50 {

int32_t SeekWithin(int32_t position, int32_t size, int32_t offset, int32_t origin,
                   bool& clampedAbove) {
    // 64 bits, so that a far seek clamps instead of wrapping.
    int64_t target = position;
    // An unknown origin leaves target at position, so the seek moves nothing.
    if (origin == kSeekCurrent)
        target = int64_t{position} + offset;
    else if (origin == kSeekStart)
        target = offset;
    else if (origin == kSeekEnd)
        target = int64_t{size} + offset;
    // For example position 10, size 20, kSeekCurrent with offset 15 gives a target of 25, so
    // clampedAbove is true and the result is 20.
    clampedAbove = target > size;
    return static_cast<int32_t>(std::clamp<int64_t>(target, 0, size));
}

int32_t CopyWithin(const uint8_t* data, int32_t size, int32_t position, void* buffer,
                   int32_t count) {
    // A count of 0 or less, or a position at or past size, gives bytes <= 0 and nothing is copied.
    const int32_t bytes = std::min(count, size - position);
    if (bytes <= 0) return 0;
    std::memcpy(buffer, data + position, static_cast<size_t>(bytes));
    return bytes;
}

} // namespace KS50
