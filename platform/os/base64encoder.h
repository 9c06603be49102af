#pragma once
// Base64 encoding with the standard alphabet and '=' padding.

#include <cstddef>
#include <cstdint>

namespace platform {

// Writes exactly ((size + 2) / 3) * 4 characters, no terminator.
void EncodeBase64(char* out, const uint8_t* data, std::size_t size);

} // namespace platform
