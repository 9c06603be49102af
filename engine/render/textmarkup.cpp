/*
 * Parses the inline tags of text markup one at a time and keeps bounded font and alignment stacks.
 * ReadTextTag normalises the characters after a "<" and classifies them by prefix against
 * kTagNames. GetTagAttribute pulls quoted values out of that normalised text, and ParseTagColor
 * and ToKString convert those values.
 */
#include "textmarkup.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/textgraphic.h"

namespace KS50 {

namespace {

constexpr size_t kMostTagCharacters = 128;

// Tag names in the order of TTextTagKind.
constexpr const char* kTagNames[] = {"br",    "/p",      "a",        "/a",    "b",      "/b",
                                     "i",     "/i",      "u",        "/u",    "cursor", "center",
                                     "left",  "right",   "/center",  "/left", "/right", "font",
                                     "/font", "outline", "/outline", "tab"};

bool StartsWith(const std::u32string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || text[i] != static_cast<char32_t>(prefix[i])) return false;
    return true;
}

char32_t Lower(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The first name in table order that prefixes the text wins: "bold" gives Bold through "b", and
// "br" gives Break. Unknown sits just past the table's last index.
TTextTagKind MatchTag(const std::u32string& text) {
    for (size_t k = 0; k < std::size(kTagNames); ++k)
        if (StartsWith(text, kTagNames[k])) return static_cast<TTextTagKind>(k);
    return TTextTagKind::Unknown;
}

} // namespace

// Clamped read: every push past kStackSize reads the deepest slot, and pops never go below the
// base entry at 0.
const TTextFontState& TTextMarkupState::Font() const {
    return fonts[std::clamp(fontIndex, 0, kStackSize - 1)];
}

// The index grows even past the stack, so each PopFont undoes exactly one push.
void TTextMarkupState::PushFont(const TTextFontState& font) {
    ++fontIndex;
    if (fontIndex < kStackSize) fonts[fontIndex] = font;
}

void TTextMarkupState::PopFont() {
    if (fontIndex > 0) --fontIndex;
}

int32_t TTextMarkupState::Alignment() const {
    return alignments[std::clamp(alignmentIndex, 0, kStackSize - 1)];
}

void TTextMarkupState::PushAlignment(int32_t alignment) {
    ++alignmentIndex;
    if (alignmentIndex < kStackSize) alignments[alignmentIndex] = alignment;
}

void TTextMarkupState::PopAlignment() {
    if (alignmentIndex > 0) --alignmentIndex;
}

// Spaces outside quotes are dropped and end the kept case, and '=' keeps case until then. E.g.
// <Font Color="#AbC"> gives the text fontcolor="#AbC" and the kind Font.
bool ReadTextTag(const std::u32string& text, int32_t start, TTextTag& tag) {
    tag.text.clear();
    bool keepCase = false, quoted = false;
    size_t i = static_cast<size_t>(start) + 1;
    while (i < text.size() && tag.text.size() < kMostTagCharacters) {
        const char32_t c = text[i++];
        if (c == '>') {
            tag.end = static_cast<int32_t>(i);
            tag.kind = MatchTag(tag.text);
            return true;
        }
        if (c == '"' || c == '\'') quoted = !quoted;
        if (c == ' ') {
            keepCase = false;
            if (!quoted) continue;
        }
        if (c == '=') keepCase = true;
        tag.text += keepCase ? c : Lower(c);
    }
    // The text ended before '>' and before the cap, so there is no tag. At the cap, end points
    // after the last character read.
    if (tag.text.size() < kMostTagCharacters) return false;
    tag.end = static_cast<int32_t>(i);
    tag.kind = MatchTag(tag.text);
    return true;
}

// E.g. fontcolor="#ff0000" with "color": the key is at 4, the opening quote at 10 and the closing
// quote at 18, so the value is #ff0000. A missing closing quote runs to the end of the text.
bool GetTagAttribute(const TTextTag& tag, const char* name, KString& value) {
    std::u32string key;
    for (const char* p = name; *p; ++p)
        key += static_cast<char32_t>(*p);
    const size_t at = tag.text.find(key, 1);
    if (at == std::u32string::npos) return false;
    const size_t from = at + key.size();
    size_t open = tag.text.find(U'"', from);
    if (open == std::u32string::npos) open = tag.text.find(U'\'', from);
    if (open == std::u32string::npos) return false;
    size_t close = tag.text.find(tag.text[open], open + 1);
    if (close == std::u32string::npos) close = tag.text.size();
    value = ToKString(tag.text, open + 1, close - open - 1);
    return true;
}

// E.g. "#ff8000" gives red 255, green 128, blue 0 and alpha 255.
TColor ParseTagColor(const KString& value, bool allowAlpha) {
    const char* digits = value.CStr();
    if (*digits == '#') ++digits;
    const uint32_t number = static_cast<uint32_t>(std::strtoul(digits, nullptr, 16));
    TColor color;
    if (allowAlpha && std::char_traits<char>::length(digits) == 8)
        return color.SetBytes(number >> 24 & 0xFF, number >> 16 & 0xFF, number >> 8 & 0xFF,
                              number & 0xFF);
    return color.SetBytes(number >> 16 & 0xFF, number >> 8 & 0xFF, number & 0xFF, 255);
}

// The end is clamped to the text's size, so a start at or past it gives an empty string.
KString ToKString(const std::u32string& text, size_t start, size_t count) {
    KString result;
    const size_t end =
        count == std::u32string::npos ? text.size() : std::min(text.size(), start + count);
    for (size_t i = start; i < end; ++i)
        result.AppendCodePoint(static_cast<int32_t>(text[i]));
    return result;
}

} // namespace KS50
