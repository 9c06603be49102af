#pragma once
// printf-style formatting into the game's standard strings.

#include <cstdarg>
#include <cstdint>
#include <string>

// The arguments formatted by the standard %-conversions. A text beyond
// 1,000,000 characters is cut there and logged; a format the formatter
// rejects gives the empty string.
std::string FormatStringV(const char* format, va_list args);
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Decimal digits with "," between groups of three; a negative number gives
// the empty string.
std::string FormatThousands(int32_t n);
