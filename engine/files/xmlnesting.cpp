#include "engine/files/xmlnesting.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace KS50 {

namespace {

// The parser reads a text character of more than one byte as a whole, by its
// first byte; a markup character inside such a sequence would be hidden from it.
int32_t SequenceLength(unsigned char byte) {
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    return byte >= 0xC0 ? 2 : 1;
}

bool HidesMarkup(const char* text) {
    for (const char* p = text; *p; ++p) {
        const int32_t length = SequenceLength(static_cast<unsigned char>(*p));
        for (int32_t i = 1; i < length && p[i]; ++i)
            if (std::strchr("<>\"'", p[i])) return true;
    }
    return false;
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Bytes from 127 up count as letters, as the parser has it.
bool IsNameStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' ||
           c == ':';
}

bool StartsWith(const char* p, const char* prefix, bool ignoreCase = false) {
    for (; *prefix; ++p, ++prefix) {
        const bool same =
            ignoreCase ? std::tolower(static_cast<unsigned char>(*p)) == *prefix : *p == *prefix;
        if (!same) return false;
    }
    return true;
}

const char* SkipSpace(const char* p) {
    while (IsSpace(*p))
        ++p;
    return p;
}

// Past the terminator, or at the end of the text.
const char* SkipPast(const char* p, const char* terminator) {
    const char* found = std::strstr(p, terminator);
    return found ? found + std::strlen(terminator) : p + std::strlen(p);
}

// One name="value" pair; null where the parser would report an error.
const char* SkipAttribute(const char* p) {
    if (!IsNameStart(*p)) return nullptr;
    while (IsNameChar(*p))
        ++p;
    p = SkipSpace(p);
    if (*p != '=') return nullptr;
    p = SkipSpace(p + 1);
    if (*p == '"' || *p == '\'') {
        const char* close = std::strchr(p + 1, *p);
        return close ? close + 1 : nullptr;
    }
    for (; *p && !IsSpace(*p) && *p != '/' && *p != '>'; ++p)
        if (*p == '"' || *p == '\'') return nullptr;
    return p;
}

// After "<name": past the tag, with `opens` telling whether content follows
// (false for an empty-element tag); null on an error.
const char* SkipElementTag(const char* p, bool& opens) {
    while (IsNameChar(*p))
        ++p;
    for (;;) {
        p = SkipSpace(p);
        if (*p == '>') return opens = true, p + 1;
        if (*p == '/') return p[1] == '>' ? (opens = false, p + 2) : nullptr;
        p = *p ? SkipAttribute(p) : nullptr;
        if (!p) return nullptr;
    }
}

// After "<?xml": only the version, encoding and standalone values are read as
// quoted values; anything else is passed over up to a blank or '>'.
const char* SkipDeclaration(const char* p) {
    while (*p) {
        if (*p == '>') return p + 1;
        p = SkipSpace(p);
        if (StartsWith(p, "version", true) || StartsWith(p, "encoding", true) ||
            StartsWith(p, "standalone", true)) {
            p = SkipAttribute(p);
            if (!p) return nullptr;
        } else {
            while (*p && *p != '>' && !IsSpace(*p))
                ++p;
        }
    }
    return nullptr;
}

} // namespace

int32_t XmlNestingDepth(const char* text, int32_t limit) {
    if (HidesMarkup(text)) return kXmlUnreadable;
    int32_t depth = 0, deepest = 0;
    for (const char* p = text; p && *p;) {
        if (*p != '<') {
            ++p;
        } else if (StartsWith(p, "<?xml", true)) {
            p = SkipDeclaration(p + 5);
        } else if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<![CDATA[")) {
            p = SkipPast(p + 9, "]]>");
        } else if (p[1] == '/' && depth > 0) {
            --depth; // the parser closes the element here or stops
            p = SkipPast(p, ">");
        } else if (IsNameStart(p[1])) {
            // An empty element is one level deeper too while the parser reads it.
            bool opens = false;
            p = SkipElementTag(p + 1, opens);
            deepest = std::max(deepest, depth + 1);
            if (opens) ++depth;
            if (deepest > limit) return deepest;
        } else {
            p = SkipPast(p, ">"); // anything else the parser keeps as an unknown tag
        }
    }
    return deepest;
}

} // namespace KS50
