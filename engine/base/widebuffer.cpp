/*
 * Converts between engine strings, read as UTF-8, and UTF-16. TWideBuffer decodes code points with
 * the UTF-8 helpers and writes units, splitting values from 0x10000 upward into surrogate pairs.
 * WideToKString reads units through ReadUtf16 and encodes every result with EncodeUtf8Any, so no
 * code point is refused.
 */
#include "widebuffer.h"

#include <vector>

#include "engine/base/utf8.h"

namespace KS50 {

namespace {

constexpr int32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point at `text`, with the number of units it takes.
int32_t ReadUtf16(const char16_t* text, int32_t& units) {
    units = 1;
    if (IsHighSurrogate(text[0]) && IsLowSurrogate(text[1])) {
        units = 2;
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((text[0] - 0xD800) << 10) + (text[1] - 0xDC00);
    }
    return IsHighSurrogate(text[0]) || IsLowSurrogate(text[0]) ? kReplacement : text[0];
}

} // namespace

TWideBuffer::TWideBuffer(const KString& text) {
    // Two units per code point leaves room for surrogate pairs.
    m_units = new char16_t[static_cast<size_t>(text.Length()) * 2 + 1];
    char16_t* out = m_units;
    for (const char* p = text.CStr(); *p; p += StepCodePoint(p)) {
        int32_t c = DecodeUtf8(p);
        // The loop only enters on a nonzero byte, and DecodeUtf8 returns a nonzero lead byte as it
        // is, so a 0 here can only come from a stray continuation byte or a broken sequence.
        if (c == 0) c = kReplacement;
        if (c >= 0x10000) {
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(c);
        }
    }
    *out = 0;
}

TWideBuffer::~TWideBuffer() {
    delete[] m_units;
}

KString WideToKString(const char16_t* text) {
    if (!text) return KString("");
    std::vector<char> bytes;
    for (int32_t units = 0; *text; text += units) {
        char encoded[4];
        const int32_t size = EncodeUtf8Any(ReadUtf16(text, units), encoded);
        bytes.insert(bytes.end(), encoded, encoded + size);
    }
    return KString(bytes.data(), static_cast<int32_t>(bytes.size()));
}

} // namespace KS50
