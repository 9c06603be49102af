/*
 * Builds text for the host portal. PortalCommand writes a command word with an optional quoted
 * argument, FitXmlText escapes text for XML within a byte budget, and HostPieces packs text into
 * pairs of 32-bit words. The helpers here are pure and keep no state between calls.
 */
#include "engine/app/portalcommand.h"

#include <algorithm>

namespace KS50 {

namespace {

std::string_view XmlEscape(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return {};
    }
}

// Bytes of the UTF-8 character that starts at `at` (1 for a stray byte).
size_t CharacterLength(std::string_view text, size_t at) {
    size_t length = 1;
    while (at + length < text.size() && (static_cast<uint8_t>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

uint32_t LittleEndian(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

std::string PortalCommand(std::string_view word, std::string_view argument) {
    std::string text(word);
    // Example: ("open", "menu") gives open("menu"); an empty argument gives only the word.
    if (!argument.empty()) text.append("(\"").append(argument).append("\")");
    return text;
}

std::string FitXmlText(std::string_view text, size_t budget) {
    std::string fitted;
    // Stops at the first character or entity that would overflow the budget, so none is ever
    // split.
    for (size_t at = 0; at < text.size();) {
        const size_t length = CharacterLength(text, at);
        const std::string_view escape = XmlEscape(text[at]);
        // Only single ASCII bytes are escaped; a multi-byte UTF-8 character is copied whole.
        const std::string_view piece = escape.empty() ? text.substr(at, length) : escape;
        if (fitted.size() + piece.size() > budget) break;
        fitted.append(piece);
        at += length;
    }
    return fitted;
}

std::vector<THostPiece> HostPieces(std::string_view text) {
    std::vector<THostPiece> pieces;
    uint8_t bytes[8] = {};
    // The terminating zero is packed too; for example, "abc" needs 4 bytes and so one piece.
    const size_t total = text.size() + 1; // with the zero
    for (size_t at = 0; at < total; at += 8) {
        const size_t count = std::min<size_t>(8, total - at);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = at + i < text.size() ? static_cast<uint8_t>(text[at + i]) : 0;
        // Each piece holds 8 bytes as two little-endian words, the first four bytes in the first
        // word.
        pieces.push_back({LittleEndian(bytes), LittleEndian(bytes + 4)});
    }
    return pieces;
}

} // namespace KS50
