/*
 * Percent-encodes text byte by byte: NeedsEncoding picks the bytes to escape, and UrlEncode copies
 * every other byte unchanged and writes each escaped one as "%" and two upper-case hex digits.
 */
#include "urlencode.h"

#include <cstring>
#include <string>

namespace KS50 {

namespace {
bool NeedsEncoding(unsigned char byte) {
    if (byte <= 0x20 || byte >= 0x7F) return true; // blank, controls, non-ASCII bytes
    return std::strchr("\"#$%&+,/:;<=>?@[\\]^`{|}", byte) != nullptr;
}
} // namespace

KString UrlEncode(const KString& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    const char* bytes = text.CStr();
    for (int32_t i = 0; i < text.ByteLength(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!NeedsEncoding(byte)) {
            encoded += static_cast<char>(byte);
            continue;
        }
        encoded += '%';
        // High nibble first, then low: 0xE9 gives "%E9" and a space gives "%20".
        encoded += kDigits[byte >> 4];
        encoded += kDigits[byte & 15];
    }
    return KString(encoded.c_str());
}

} // namespace KS50
