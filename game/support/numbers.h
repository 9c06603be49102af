#pragma once
// Reading numbers out of the game's text: strict parsers that accept the
// whole text or fail, and lenient prefix readers for data values, where text
// that is not a number reads as 0.

#include <cstdint>
#include <string>

// Strict parsers: true when the whole text is a number; on failure the value
// is 0. Integers: an optional leading "-", decimal digits, or hexadecimal
// digits after "0x" at the very start ("0x" and "-" alone give 0). Floats: an
// optional leading "-", digits and at most one "."; no exponent, "+" or blanks.
bool StrToInt(const std::string& text, int32_t& value);
bool WStrToInt(const std::u16string& text, int32_t& value);
bool StrToFloatStrict(const std::string& text, float& value);
bool WStrToFloat(const std::u16string& text, float& value);

// A decimal integer prefix: leading white space, an optional sign, then
// digits up to the first other byte. No digits give 0; values beyond 32 bits
// stop at the nearest limit. `end`, when given, receives the position after
// the digits, or the text itself when there were none.
int32_t ReadIntPrefix(const char* text, const char** end = nullptr);
// A decimal floating-point prefix: leading white space, an optional sign,
// digits with an optional "." and an optional exponent. No number gives 0.
double ReadFloatPrefix(const char* text);

// Truncation toward zero that stays in the 32-bit range: values beyond it
// give the nearest limit and NaN gives 0, so a number from a data file never
// makes an undefined conversion.
int32_t TruncateSaturated(double value);
