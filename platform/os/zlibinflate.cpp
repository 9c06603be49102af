/*
 * Wraps zlib's one-shot uncompress, converting lengths between size_t and zlib's types and giving
 * length 0 on any failure.
 */
#include "zlibinflate.h"

#include <zlib.h>

namespace platform {

bool Uncompress(uint8_t* destination, std::size_t& destinationSize, const uint8_t* source,
                std::size_t sourceSize) {
    uLongf length = static_cast<uLongf>(destinationSize);
    const int result = uncompress(destination, &length, source, static_cast<uLong>(sourceSize));
    destinationSize = result == Z_OK ? static_cast<std::size_t>(length) : 0;
    return result == Z_OK;
}

} // namespace platform
