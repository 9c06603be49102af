#pragma once
// Base64 with the standard alphabet and '=' padding: the cipher's text form.

#include <cstdint>

namespace KS50 {

// Characters that n bytes encode to: ceil(n / 3) * 4.
int32_t EncodedBase64Size(int32_t n);
// Room for the bytes that n characters decode to: ceil(n / 4) * 3.
int32_t DecodedBase64Size(int32_t n);

// Writes EncodedBase64Size(n) characters, no terminator; returns their count.
int32_t EncodeBase64(char* out, const uint8_t* data, int32_t n);

// Decodes n characters four at a time, as if padded with '=' to whole groups;
// a trailing "=" drops one byte, "==" two. Nothing is rejected: characters
// outside the alphabet stand for zero bits. Returns the bytes written to out,
// which needs DecodedBase64Size(n) bytes.
int32_t DecodeBase64(uint8_t* out, const char* text, int32_t n);

} // namespace KS50
