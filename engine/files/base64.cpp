/*
 * Decodes Base64 by hand and encodes through the platform encoder. DecodeBase64 reads the text in
 * groups of four characters and treats a short tail as if it were padded with '=' through
 * PaddedAt. SextetOf turns each character into six bits, so a group makes 24 bits. Up to three
 * bytes are written per group, and writing stops at a count that PaddingBytes lowers.
 */
#include "engine/files/base64.h"

#include "platform/os/base64encoder.h"

namespace KS50 {

namespace {

constexpr int32_t kGroupChars = 4;
constexpr int32_t kGroupBytes = 3;

// Maps a character to its six-bit value. '=' and any character outside the alphabet give 0, so
// padding adds only zero bits to a group.
uint32_t SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

// The text as if padded with '=' to whole groups.
char PaddedAt(const char* text, int32_t n, int32_t index) {
    return index < n ? text[index] : '=';
}

// Counts the trailing '=' of the padded text, real or implied. A six-character text pads to eight,
// its last two read as '=', giving 2.
int32_t PaddingBytes(const char* text, int32_t n, int32_t paddedLength) {
    if (PaddedAt(text, n, paddedLength - 1) != '=') return 0;
    return PaddedAt(text, n, paddedLength - 2) == '=' ? 2 : 1;
}

} // namespace

int32_t EncodedBase64Size(int32_t n) {
    // Rounds up to whole groups: n = 4 gives (4 + 2) / 3 * 4 = 8 characters.
    return n > 0 ? (n + kGroupBytes - 1) / kGroupBytes * kGroupChars : 0;
}

int32_t DecodedBase64Size(int32_t n) {
    return n > 0 ? (n + kGroupChars - 1) / kGroupChars * kGroupBytes : 0;
}

int32_t EncodeBase64(char* out, const uint8_t* data, int32_t n) {
    if (n <= 0) return 0;
    platform::EncodeBase64(out, data, static_cast<uint32_t>(n));
    return EncodedBase64Size(n);
}

int32_t DecodeBase64(uint8_t* out, const char* text, int32_t n) {
    if (n <= 0) return 0;
    const int32_t groups = (n + kGroupChars - 1) / kGroupChars;
    // For "QQ==" this is one group: 3 - 2 = 1 byte.
    const int32_t count = groups * kGroupBytes - PaddingBytes(text, n, groups * kGroupChars);
    for (int32_t group = 0; group < groups; ++group) {
        uint32_t bits = 0;
        for (int32_t i = 0; i < kGroupChars; ++i)
            bits = (bits << 6) | SextetOf(PaddedAt(text, n, group * kGroupChars + i));
        // Bytes come from the top of the 24 bits, with i = 0 shifting by 16 and i = 2 by 0. The
        // count check stops the last group after its unpadded bytes.
        for (int32_t i = 0; i < kGroupBytes && group * kGroupBytes + i < count; ++i)
            out[group * kGroupBytes + i] = static_cast<uint8_t>(bits >> (16 - 8 * i));
    }
    return count;
}

} // namespace KS50
