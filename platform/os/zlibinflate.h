#pragma once
// Inflating a whole zlib stream held in memory.

#include <cstddef>
#include <cstdint>

namespace platform {

// Inflates `source` into `destination`, whose capacity comes in through
// `destinationSize` and whose used length goes out through it. False when
// the stream is corrupt, incomplete or does not fit; the length is then 0.
bool Uncompress(uint8_t* destination, std::size_t& destinationSize, const uint8_t* source,
                std::size_t sourceSize);

} // namespace platform
