/*
 * Encodes code points to UTF-8, decodes one sequence, and walks text by sequences whose length
 * SequenceLength takes from the lead byte alone. EncodeUtf8 filters out the refused values before
 * EncodeUtf8Any writes the bytes. StepCodePoint is the shared step of CountCodePoints and
 * BytesForCodePoints and never moves past a terminator.
 */
#include "utf8.h"

namespace KS50 {

int32_t EncodeUtf8(int32_t codePoint, char* out) {
    const uint32_t c = static_cast<uint32_t>(codePoint);
    if (c == 0xFEFF || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) return 0;
    return EncodeUtf8Any(codePoint, out);
}

int32_t EncodeUtf8Any(int32_t codePoint, char* out) {
    // Masking to 21 bits keeps any input, even a negative or oversized one, to at most four bytes:
    // -1 becomes 0x1FFFFF, which gives the lead byte 0xF7.
    const uint32_t c = static_cast<uint32_t>(codePoint) & 0x1FFFFF;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c <= 0xFFFF) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

int32_t DecodeUtf8(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char lead = b[0];
    if (lead < 0x80) return lead;
    if (lead < 0xC0) return 0;
    const int32_t length = SequenceLength(lead);
    static constexpr unsigned char kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
    // The mask depends on the length: the lead byte 0xE2 has length 3 and keeps 0x02, and each
    // continuation byte then adds six bits.
    int32_t c = lead & kLeadMask[length];
    for (int32_t i = 1; i < length; ++i) {
        if ((b[i] & 0x80) == 0) return 0;
        c = (c << 6) | (b[i] & 0x3F);
    }
    return c;
}

int32_t StepCodePoint(const char* text) {
    const int32_t length = SequenceLength(static_cast<unsigned char>(text[0]));
    for (int32_t i = 1; i < length; ++i)
        if (text[i] == 0) return i;
    return length;
}

int32_t CountCodePoints(const char* text) {
    int32_t count = 0;
    while (*text) {
        text += StepCodePoint(text);
        ++count;
    }
    return count;
}

int32_t BytesForCodePoints(const char* text, int32_t count) {
    const char* p = text;
    for (int32_t i = 0; i < count && *p; ++i)
        p += StepCodePoint(p);
    return static_cast<int32_t>(p - text);
}

} // namespace KS50
