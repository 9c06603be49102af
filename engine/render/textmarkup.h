#pragma once
// Reading the markup of text graphics: one tag at a time, its attributes and
// colours.

#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/base/kstring.h"

namespace KS50 {

// In the order tags are matched: a prefix test, so "br" comes before "b".
enum class TTextTagKind {
    Break,
    EndParagraph,
    Link,
    EndLink,
    Bold,
    EndBold,
    Italic,
    EndItalic,
    Underline,
    EndUnderline,
    Cursor,
    Center,
    Left,
    Right,
    EndCenter,
    EndLeft,
    EndRight,
    Font,
    EndFont,
    Outline,
    EndOutline,
    Tab,
    Unknown,
};

struct TTextTag {
    std::u32string text; // between "<" and ">", lower-cased except values
    int32_t end = 0;     // the index after ">"
    TTextTagKind kind = TTextTagKind::Unknown;
};

// Reads the tag whose "<" is at `start`; false when the text ends before
// ">" and before 128 characters were collected (no tag then).
bool ReadTextTag(const std::u32string& text, int32_t start, TTextTag& tag);
// The text between the quotes after the attribute's name; false when absent.
bool GetTagAttribute(const TTextTag& tag, const char* name, KString& value);
// Hexadecimal red, green, blue ("#" allowed); with `allowAlpha`, exactly
// eight digits are red, green, blue, alpha.
TColor ParseTagColor(const KString& value, bool allowAlpha);
KString ToKString(const std::u32string& text, size_t start = 0,
                  size_t count = std::u32string::npos);

} // namespace KS50
