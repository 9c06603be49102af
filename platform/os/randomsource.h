#pragma once
// The system's random source, standing in for the randomness of new GUIDs.

#include <cstddef>

namespace platform {

// Fills `size` bytes from the kernel's random source (getrandom), waiting once
// at boot until the source is ready. False when the source fails; the buffer's
// content is then undefined.
bool FillRandomBytes(void* buffer, std::size_t size);

} // namespace platform
