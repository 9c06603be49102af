#pragma once
// The typed formatter: a "%"-style format and up to two arguments whose types
// are fixed at the call. Each argument prints itself under any conversion, and
// '%1%' to '%9%' pick an argument by number.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

// Numbers leak into nothing outside the formatter, but keep the system's order.
enum class TFormatKind : int32_t {
    String = 0,
    Character = 1,
    Integer = 2,
    Double = 3,
    LongDouble = 4
};

// The formatter's cursor over a format.
struct TFormatState {
    int32_t position = 0;        // code-point index where scanning resumes
    int32_t end = -1;            // last code point of the current conversion
    int32_t argumentNumber = -1; // -1: the next automatic one
    int32_t nextAutomatic = 1;
    KString conversion; // from "%" to its letter
    KString output;
    TFormatKind kind = TFormatKind::String;

    // Finds the next conversion from `from` on; false when there is none.
    bool ParseNextSpec(const KString& format, int32_t from);
    // Copies the literal text up to the next conversion and selects its argument;
    // false (with the rest of the format copied) when no conversion is left.
    bool Next(const KString& format);
};

KString ToKString(int value);
KString ToKString(unsigned value);
KString ToString(long value);
KString ToString(unsigned long value);
KString ToString(bool value);
// The "%f" text of the value.
KString ToKString(float value);
// "[%x]" of the address, "[null]" for null.
KString ToKString(const void* pointer);

// Doubles every "%", so that finished text can stand where a format is read.
KString EscapePercent(const KString& text);

// Appends one argument to the output under the current conversion.
void FormatArg(TFormatState& state, int value);
void FormatArg(TFormatState& state, unsigned value);
void FormatArg(TFormatState& state, long value);
void FormatArg(TFormatState& state, unsigned long value);
void FormatArg(TFormatState& state, bool value);
// Character and integer conversions take the value truncated toward zero.
void FormatArg(TFormatState& state, float value);
void FormatArg(TFormatState& state, const char* value);
void FormatArg(TFormatState& state, const KString& value);
void FormatArg(TFormatState& state, const void* value);

template <class A> KString Format(const KString& format, A first) {
    TFormatState state;
    while (state.Next(format))
        FormatArg(state, first);
    return state.output;
}

// A conversion numbered 2 takes the second argument; every other one the first.
template <class A, class B> KString Format(const KString& format, A first, B second) {
    TFormatState state;
    while (state.Next(format)) {
        if (state.argumentNumber == 2)
            FormatArg(state, second);
        else
            FormatArg(state, first);
    }
    return state.output;
}

} // namespace KS50
