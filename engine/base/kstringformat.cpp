// printf-style formatting into engine strings. Formats may use the Windows
// forms "I64", "I32", "I" and "%ws"; they are translated to the C library's.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/kstring.h"

namespace KS50 {

namespace {

constexpr size_t kFirstAttempt = 4096;

bool IsFlagOrWidth(char c) {
    return std::strchr("-+ #0123456789.*'", c) != nullptr;
}
bool IsSizePrefix(char c) {
    return std::strchr("hlLqjztIw", c) != nullptr;
}

// Copies one size prefix at `p` in glibc's spelling; returns the characters read.
size_t TranslateSize(const char* p, std::string& out) {
    if (std::strncmp(p, "I64", 3) == 0) return out += "ll", 3;
    if (std::strncmp(p, "I32", 3) == 0) return 3;
    if (*p == 'I') return out += "z", 1;
    if (*p == 'w') return 1; // wide text is UTF-8 here
    out += *p;
    return 1;
}

// The format in glibc's dialect; only built when it differs.
const char* TranslateFormat(const char* format, std::string& translated) {
    if (!std::strchr(format, 'I') && !std::strchr(format, 'w')) return format;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            translated += *p++;
            continue;
        }
        translated += *p++;
        while (*p && IsFlagOrWidth(*p))
            translated += *p++;
        while (*p && IsSizePrefix(*p))
            p += TranslateSize(p, translated);
        if (*p) translated += *p++;
    }
    return translated.c_str();
}

} // namespace

KString KString::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    KString result = PrintfV(format, args);
    va_end(args);
    return result;
}

KString KString::PrintfV(const char* format, va_list args) {
    std::string translated;
    format = TranslateFormat(format, translated);
    char first[kFirstAttempt];
    va_list attempt;
    va_copy(attempt, args);
    const int length = std::vsnprintf(first, sizeof first, format, attempt);
    va_end(attempt);
    if (length < 0) return KString();
    if (static_cast<size_t>(length) < kFirstAttempt) return KString(first);

    KString result;
    result.Reserve(static_cast<uint32_t>(length) + 1);
    va_copy(attempt, args);
    std::vsnprintf(result.m_buffer->data, static_cast<size_t>(length) + 1, format, attempt);
    va_end(attempt);
    result.m_buffer->byteLength.store(-1, std::memory_order_relaxed);
    result.m_buffer->codePointCount.store(-1, std::memory_order_relaxed);
    return result;
}

} // namespace KS50
