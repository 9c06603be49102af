#pragma once
// The engine's own UTF-8 rules. A sequence's length is decided by its lead
// byte alone, so stray continuation bytes count as one code point each.

#include <cstdint>

namespace KS50 {

// Writes 1 to 4 bytes; 0 (nothing written) for U+FEFF, U+FFFE, U+FFFF and
// anything above U+10FFFF.
int32_t EncodeUtf8(int32_t codePoint, char* out);
// The same without refusals, for conversions that must keep every code point.
int32_t EncodeUtf8Any(int32_t codePoint, char* out);
// The code point at `bytes`; 0 at the terminator, for a stray continuation
// byte and for a lead byte not followed by a byte with its top bit set.
int32_t DecodeUtf8(const char* bytes);
// Bytes of the sequence that starts with this lead byte.
inline int32_t SequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}
inline bool IsContinuationByte(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}
// Both stop at the terminator, also inside a truncated sequence.
int32_t CountCodePoints(const char* text);
int32_t BytesForCodePoints(const char* text, int32_t count);
// Bytes of the code point at `text` without stepping over a terminator.
int32_t StepCodePoint(const char* text);

} // namespace KS50
