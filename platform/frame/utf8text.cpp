#include "platform/frame/utf8text.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Lead bytes of the multi-byte forms: the bits that mark them, the bytes that
// follow and the least value the form may carry.
struct LeadForm {
    unsigned char mask, marker;
    std::size_t extra;
    char32_t minimum;
};
constexpr LeadForm kLeadForms[] = {
    {0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};

const LeadForm* FindLeadForm(unsigned char lead) {
    for (const LeadForm& form : kLeadForms)
        if ((lead & form.mask) == form.marker) return &form;
    return nullptr;
}

// Decodes one code point at text[at] and advances at; malformed input yields
// the replacement character and consumes one byte.
char32_t DecodeOne(std::string_view text, std::size_t& at) {
    const unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const LeadForm* form = FindLeadForm(lead);
    if (!form || text.size() - at < form->extra) return kReplacement;
    char32_t value = lead & static_cast<unsigned char>(~form->mask);
    for (std::size_t i = 0; i < form->extra; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return kReplacement;
        value = (value << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    if (value < form->minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kReplacement;
    at += form->extra;
    return value;
}

void AppendUtf16(std::u16string& out, char32_t value) {
    if (value < 0x10000) {
        out.push_back(static_cast<char16_t>(value));
        return;
    }
    value -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size())
        AppendUtf16(out, DecodeOne(text, at));
    return out;
}

std::string CutUtf8(std::string_view text, std::size_t maxCharacters) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < maxCharacters; ++count)
        DecodeOne(text, at);
    return std::string(text.substr(0, at));
}

} // namespace platform
