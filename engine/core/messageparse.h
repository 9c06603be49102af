#pragma once
// Reading one message of the 3D asset format from bytes.

#include <cstddef>

namespace google::protobuf {
class MessageLite;
}

namespace KS50 {

// Parses `size` bytes as `message`. False, with one log line, when the bytes
// are not one whole message or a required field is missing; never throws.
bool ParseMessage(const void* data, size_t size, google::protobuf::MessageLite& message);
// Frees the message library's global state; no message may be used after it.
void ShutdownMessageLibrary();

} // namespace KS50
