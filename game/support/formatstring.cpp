/*
 * Formats into a 160-character stack buffer first, and only when the text overflows it moves to a
 * heap buffer. That heap buffer doubles until the text fits or the size reaches one million
 * characters.
 */
#include "formatstring.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/base/log.h"

namespace {

// Most texts fit the first, stack-held attempt.
constexpr size_t kFirstSize = 160;
constexpr size_t kLimit = 1000000;

// vsnprintf consumes its list, so every attempt formats from a fresh copy.
int FormatInto(char* buffer, size_t size, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The buffer holds size + 1 bytes to leave room for the NUL; vsnprintf returns the full length
    // the text needs.
    const int count = std::vsnprintf(buffer, size + 1, format, copy);
    va_end(copy);
    return count;
}

bool Fits(int count, size_t size) {
    return count >= 0 && static_cast<size_t>(count) <= size;
}

} // namespace

std::string FormatStringV(const char* format, va_list args) {
    char first[kFirstSize + 1];
    int count = FormatInto(first, kFirstSize, format, args);
    if (Fits(count, kFirstSize)) return std::string(first, static_cast<size_t>(count));

    std::vector<char> buffer;
    size_t size = kFirstSize;
    // A 500-character text tries 320, then 640, which fits. A negative count never fits, so a
    // rejected format is retried up to the limit before it is logged.
    while (!Fits(count, size) && size < kLimit) {
        size = std::min(size * 2, kLimit);
        buffer.resize(size + 1);
        count = FormatInto(buffer.data(), size, format, args);
    }
    if (count < 0) {
        KS50::WriteLog(KS50::KString::Printf("FormatString: cannot format \"%s\"", format));
        return std::string();
    }
    if (!Fits(count, size))
        KS50::WriteLog(KS50::KString::Printf("FormatString: text of %d characters cut to %d", count,
                                             static_cast<int>(size)));
    // A cut text keeps only its first size characters.
    return std::string(buffer.data(), std::min(static_cast<size_t>(count), size));
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    return text;
}

std::string FormatThousands(int32_t n) {
    // A negative number gives the empty string rather than a sign.
    if (n < 0) return std::string();
    const std::string digits = std::to_string(n);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose remaining count, itself included, is a multiple of
        // three, so 1234567 gives 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}
