/*
 * Turns text into numbers in two ways. The strict ParseInt and ParseFloat templates serve both
 * narrow and UTF-16 strings and reject any stray character. ReadIntPrefix and ReadFloatPrefix scan
 * from the start with the small skip helpers and stop at the first byte that cannot continue a
 * number. TruncateSaturated brings a double read that way into the 32-bit range.
 */
#include "numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* SkipWhiteSpace(const char* text) {
    // The cast to unsigned char keeps bytes above 127 from reaching isspace as negative values,
    // which the C library does not accept.
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

const char* SkipSign(const char* text) {
    return *text == '+' || *text == '-' ? text + 1 : text;
}

const char* SkipDigits(const char* text) {
    while (IsDigit(*text))
        ++text;
    return text;
}

// The end of "digits[.digits][e[sign]digits]" at the text, or the text itself
// when no digit comes before or after the point.
const char* DecimalNumberEnd(const char* text) {
    const char* end = SkipDigits(text);
    bool digits = end != text;
    if (*end == '.') {
        const char* fraction = end + 1;
        end = SkipDigits(fraction);
        digits = digits || end != fraction;
    }
    if (!digits) return text;
    // An exponent counts only with digits after it: "1e+" ends after the "1", while "2.5e-3x" ends
    // before the "x".
    if (*end == 'e' || *end == 'E') {
        const char* exponent = SkipSign(end + 1);
        const char* exponentEnd = SkipDigits(exponent);
        if (exponentEnd != exponent) end = exponentEnd;
    }
    return end;
}

int32_t HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int32_t>(c - 'A' + 10);
    return -1;
}

// An "x" at index 1 while the value is still 0 switches to base 16; that is
// "0x" at the start, or "-x". Values wrap at 32 bits.
template <typename Text> bool ParseInt(const Text& text, int32_t& value) {
    value = 0;
    if (text.empty()) return false;
    const bool negative = text[0] == '-';
    uint32_t accumulated = 0;
    uint32_t base = 10;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // This holds after a leading "0" or right after the "-", so "0x1F" gives 31 and "-x5"
        // gives -5. In "-0x10" the x sits at index 2 and fails as a digit.
        if (i == 1 && accumulated == 0 && (c == 'x' || c == 'X')) {
            base = 16;
            continue;
        }
        const int32_t digit = HexDigit(c);
        if (digit < 0 || static_cast<uint32_t>(digit) >= base) return false;
        accumulated = accumulated * base + static_cast<uint32_t>(digit);
    }
    value = static_cast<int32_t>(negative ? 0u - accumulated : accumulated);
    return true;
}

// Accumulates in single precision, as the data's values were written for.
template <typename Text> bool ParseFloat(const Text& text, float& value) {
    value = 0.0f;
    if (text.empty()) return false;
    const bool negative = text[0] == '-';
    float accumulated = 0.0f;
    bool fraction = false;
    float factor = 0.1f;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // A second "." falls through to the digit test and fails, while "-" or "." alone passes
        // with 0.
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (c < '0' || c > '9') {
            return false;
        } else if (!fraction) {
            accumulated = accumulated * 10.0f + static_cast<float>(c - '0');
        } else {
            // Each fraction digit adds at a tenth of the previous weight, rounding in float at
            // every step: "1.25" builds 1, then 1.2, then 1.25.
            accumulated += static_cast<float>(c - '0') * factor;
            factor /= 10.0f;
        }
    }
    value = negative ? -accumulated : accumulated;
    return true;
}

} // namespace

bool StrToInt(const std::string& text, int32_t& value) {
    return ParseInt(text, value);
}

bool WStrToInt(const std::u16string& text, int32_t& value) {
    return ParseInt(text, value);
}

bool StrToFloatStrict(const std::string& text, float& value) {
    return ParseFloat(text, value);
}

bool WStrToFloat(const std::u16string& text, float& value) {
    return ParseFloat(text, value);
}

int32_t ReadIntPrefix(const char* text, const char** end) {
    const char* start = SkipWhiteSpace(text);
    const bool negative = *start == '-';
    const char* digits = SkipSign(start);
    const char* p = digits;
    // The value stops at 2^31 on every step, so the int64 never overflows however many digits
    // follow. That one bound serves both signs: "-3000000000" gives the int32 minimum, and
    // "3000000000" gives 2147483647 after the final clamp.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; IsDigit(*p); ++p)
        value = std::min(value * 10 + (*p - '0'), kLimit);
    // With no digits the end is the original text, before any white space or sign was skipped, so
    // callers detect "no number" by comparing pointers.
    if (end) *end = p == digits ? text : p;
    return static_cast<int32_t>(negative ? -value : std::min(value, kLimit - 1));
}

double ReadFloatPrefix(const char* text) {
    const char* start = SkipWhiteSpace(text);
    // With no digits DecimalNumberEnd returns the position after the sign, so only a lone sign or
    // nothing is copied, and strtod returns 0.
    const char* end = DecimalNumberEnd(SkipSign(start));
    // Only the checked prefix reaches strtod, so its hexadecimal, "inf" and
    // "nan" forms never apply.
    const std::string number(start, end);
    return std::strtod(number.c_str(), nullptr);
}

int32_t TruncateSaturated(double value) {
    // NaN fails every comparison below, so it is caught first. Both bounds are exact doubles, so
    // values at or past them clamp and the rest truncate in range.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}
