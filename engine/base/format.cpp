/*
 * Turns a format and its arguments into text in two halves: TFormatState walks the format, copying
 * literal runs with "%%" collapsed and stopping at each conversion with its kind and argument
 * number, and the FormatArg overloads render one argument there. Each overload hands Print four
 * lazy views of its value (character, integer, real, text), and Print evaluates only the one the
 * kind selects. Integer and real views go through KString::Printf with a rebuilt conversion whose
 * size prefix matches the view's C type, so the format's own size letters and '*' never decide how
 * an argument is read.
 */
#include "format.h"

#include <cinttypes>
#include <string>

#include "engine/base/utf8.h"

namespace KS50 {

namespace {

// Letters that end a conversion; the first of them after the '%' closes it, so "%5.2f" ends at 'f'
// and "%lld" at 'd'.
constexpr const char* kConversionLetters = "cdieEfgGosuxXpn";

// 'c' and 's' pick the character and text views, the five real letters pick Double, or LongDouble
// when an 'L' stands just before them, and every other letter (d, i, o, u, x, X, p, n) picks
// Integer.
TFormatKind KindOfLetter(const KString& format, int32_t letterIndex) {
    switch (format.At(letterIndex)) {
    case 'c':
        return TFormatKind::Character;
    case 's':
        return TFormatKind::String;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        return format.At(letterIndex - 1) == 'L' ? TFormatKind::LongDouble : TFormatKind::Double;
    default:
        return TFormatKind::Integer;
    }
}

KString Unescaped(KString text) {
    return text.Replace("%%", "%", KStringFlags::All);
}

// The conversion's flags, width and precision, then `size` and the letter.
// Size prefixes and '*' are dropped: the argument's own type decides the size,
// and no conversion may read an argument that was never passed.
std::string CleanConversion(const KString& conversion, const char* size, char letter) {
    // Skips the '%', then keeps flags, width digits, and '.' with precision digits, in that order,
    // stopping at the first other character: "%-08lld" keeps "%-08" and becomes "%-08d" with no
    // size, and "%*d" becomes "%d".
    const char* p = conversion.CStr() + 1;
    std::string out = "%";
    while (*p && std::string_view("-+ #0'").find(*p) != std::string_view::npos)
        out += *p++;
    while (IsDigitAscii(*p))
        out += *p++;
    if (*p == '.') {
        out += *p++;
        while (IsDigitAscii(*p))
            out += *p++;
    }
    return out + size + letter;
}

char Letter(const TFormatState& state) {
    // A conversion always ends with its letter, which index -1 (the last code point) reaches.
    return static_cast<char>(state.conversion.At(-1));
}

// 32-bit arguments print as C's int; 64-bit ones with the "ll" size.
void PrintInteger(TFormatState& state, int64_t value, bool wide) {
    const char letter = Letter(state);
    if (letter == 'n') return; // never writes through an argument
    KString text;
    if (letter == 'p')
        text = KString::Printf(CleanConversion(state.conversion, "", 'p').c_str(),
                               reinterpret_cast<void*>(static_cast<intptr_t>(value)));
    else if (wide)
        text = KString::Printf(CleanConversion(state.conversion, "ll", letter).c_str(),
                               static_cast<long long>(value));
    else
        text = KString::Printf(CleanConversion(state.conversion, "", letter).c_str(),
                               static_cast<int32_t>(value));
    state.output += text;
}

// The view's return type picks the overload: int32_t views print with no size, int64_t views
// (long, addresses) with "ll".
void PrintInteger(TFormatState& state, int32_t value) {
    PrintInteger(state, value, false);
}
void PrintInteger(TFormatState& state, int64_t value) {
    PrintInteger(state, value, true);
}

void PrintReal(TFormatState& state, long double value) {
    // Only a conversion written with 'L' passes a long double; every other real conversion narrows
    // to double to match its rebuilt text.
    if (state.kind == TFormatKind::LongDouble)
        state.output +=
            KString::Printf(CleanConversion(state.conversion, "L", Letter(state)).c_str(), value);
    else
        state.output +=
            KString::Printf(CleanConversion(state.conversion, "", Letter(state)).c_str(),
                            static_cast<double>(value));
}

void PrintText(TFormatState& state, const KString& text) {
    // The letter is forced to 's'; a numbered "%1%" carries the stored "%s", so width and
    // precision apply only when written as in "%-10s".
    state.output +=
        KString::Printf(CleanConversion(state.conversion, "", 's').c_str(), text.CStr());
}

// One argument under the current kind; each view is computed only when needed.
template <class Character, class Integer, class Real, class Text>
void Print(TFormatState& state, Character character, Integer integer, Real real, Text text) {
    switch (state.kind) {
    case TFormatKind::Character:
        // A character view appends one code point and ignores width and flags; a zero view appends
        // nothing, as AppendCodePoint drops 0.
        state.output.AppendCodePoint(character());
        return;
    case TFormatKind::Integer:
        PrintInteger(state, integer());
        return;
    case TFormatKind::Double:
    case TFormatKind::LongDouble:
        PrintReal(state, real());
        return;
    case TFormatKind::String:
        PrintText(state, text());
        return;
    }
}

int64_t Address(const void* pointer) {
    return static_cast<int64_t>(reinterpret_cast<uintptr_t>(pointer));
}

long double UnsignedAddress(const void* pointer) {
    return static_cast<long double>(reinterpret_cast<uintptr_t>(pointer));
}

} // namespace

// ---- the cursor

bool TFormatState::ParseNextSpec(const KString& format, int32_t from) {
    // Each "%%" pair is literal: the search resumes two past its first '%', so in "100%% %d" it
    // stops at the '%' of "%d".
    int32_t percent = format.FindChar('%', 0, from);
    while (percent >= 0 && format.At(percent + 1) == '%')
        percent = format.FindChar('%', 0, percent + 2);
    if (percent < 0) return false;
    position = percent;
    // A digit closed at once by '%', as in "%2%", is a numbered text placeholder: end lands on the
    // closing '%' and the argument is the digit.
    const int32_t digit = format.At(percent + 1);
    if (IsDigitAscii(digit) && format.At(percent + 2) == '%') {
        end = percent + 2;
        argumentNumber = digit - '0';
        conversion = "%s";
        kind = TFormatKind::String;
        return true;
    }
    argumentNumber = -1;
    // The search starts at the '%', so flags, width, precision and size letters all fall inside
    // the conversion.
    const int32_t letter = format.FindFirstOf(kConversionLetters, percent);
    // A '%' with no letter after it ends the scan, with position already moved onto it.
    if (letter < 0) return false;
    end = letter;
    conversion = format.Mid(percent, letter - percent + 1);
    kind = KindOfLetter(format, letter);
    return true;
}

bool TFormatState::Next(const KString& format) {
    const int32_t from = position;
    if (!ParseNextSpec(format, from)) {
        // Copies from end + 1 (0 at the start, as end begins at -1) rather than from position,
        // which a failed parse may have moved.
        output += Unescaped(format.Mid(end + 1));
        return false;
    }
    if (position > from) output += Unescaped(format.Mid(from, position - from));
    // Unnumbered conversions count from 1 in order, so the two-argument Format prints "%d and %d"
    // as first then second; a numbered one leaves the count alone.
    if (argumentNumber == -1) argumentNumber = nextAutomatic++;
    position = end + 1;
    return true;
}

// ---- value to text

KString ToKString(int value) {
    return KString::Printf("%d", value);
}
KString ToKString(unsigned value) {
    return KString::Printf("%u", value);
}
KString ToString(long value) {
    return KString::Printf("%ld", value);
}
KString ToString(unsigned long value) {
    return KString::Printf("%lu", value);
}
KString ToString(bool value) {
    return KString(value ? "[true]" : "[false]");
}
KString ToKString(float value) {
    return KString::Printf("%f", static_cast<double>(value));
}

KString ToKString(const void* pointer) {
    if (!pointer) return KString("[null]");
    return KString::Printf("[%" PRIxPTR "]", reinterpret_cast<uintptr_t>(pointer));
}

KString EscapePercent(const KString& text) {
    KString escaped(text);
    return escaped.Replace("%", "%%", KStringFlags::All);
}

// ---- arguments

void FormatArg(TFormatState& state, int value) {
    Print(
        state, [&] { return value; }, [&] { return static_cast<int32_t>(value); },
        [&] { return static_cast<long double>(value); }, [&] { return ToKString(value); });
}

void FormatArg(TFormatState& state, unsigned value) {
    Print(
        state, [&] { return static_cast<int32_t>(value); },
        [&] { return static_cast<int32_t>(value); },
        [&] { return static_cast<long double>(value); }, [&] { return ToKString(value); });
}

void FormatArg(TFormatState& state, long value) {
    Print(
        state, [&] { return static_cast<int32_t>(value); },
        [&] { return static_cast<int64_t>(value); },
        [&] { return static_cast<long double>(value); }, [&] { return ToString(value); });
}

void FormatArg(TFormatState& state, unsigned long value) {
    Print(
        state, [&] { return static_cast<int32_t>(value); },
        [&] { return static_cast<int64_t>(value); },
        [&] { return static_cast<long double>(value); }, [&] { return ToString(value); });
}

void FormatArg(TFormatState& state, bool value) {
    // 'T' or 'F' under "%c", 1 or 0 under integer conversions.
    Print(
        state, [&] { return value ? 'T' : 'F'; }, [&] { return static_cast<int32_t>(value); },
        [&] { return value ? 1.0L : 0.0L; }, [&] { return ToString(value); });
}

void FormatArg(TFormatState& state, float value) {
    // Truncation saturates, so values past the int range cannot misbehave.
    const auto truncated = [&] {
        // NaN fails both tests and gives 0; -3.7f truncates to -3, and 3e10f gives INT32_MAX.
        if (!(value > -2147483648.0f)) return value < 0.0f ? INT32_MIN : 0;
        if (!(value < 2147483648.0f)) return INT32_MAX;
        return static_cast<int32_t>(value);
    };
    Print(
        state, truncated, truncated, [&] { return static_cast<long double>(value); },
        [&] { return ToKString(value); });
}

void FormatArg(TFormatState& state, const char* value) {
    // A null pointer gives no character and "(null)" as text; integer and real conversions see the
    // address.
    Print(
        state, [&] { return value ? DecodeUtf8(value) : 0; }, [&] { return Address(value); },
        [&] { return UnsignedAddress(value); }, [&] { return KString(value ? value : "(null)"); });
}

void FormatArg(TFormatState& state, const KString& value) {
    // Numeric conversions parse the text from its start: "12abc" under "%d" prints 12, and text
    // with no leading number prints 0.
    Print(
        state, [&] { return value.At(0); }, [&] { return value.ToInt(0); },
        [&] { return static_cast<long double>(value.ToFloat(0)); }, [&] { return value; });
}

void FormatArg(TFormatState& state, const void* value) {
    // Under "%c" a pointer shows '#'.
    Print(
        state, [&] { return static_cast<int32_t>('#'); }, [&] { return Address(value); },
        [&] { return UnsignedAddress(value); }, [&] { return ToKString(value); });
}

} // namespace KS50
