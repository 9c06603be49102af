/*
 * Base64-encodes bytes through nettle's raw encoder, which writes no terminator.
 */
#include "base64encoder.h"

#include <nettle/base64.h>

namespace platform {

void EncodeBase64(char* out, const uint8_t* data, std::size_t size) {
    base64_encode_raw(out, size, data);
}

} // namespace platform
