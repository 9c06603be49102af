// Canonical hot-key texts, so that registrations and key presses meet.

#include <string>

#include "engine/script/modalwindow.h"

namespace KS50 {

namespace {

// Lowers only the ASCII letters 'A' to 'Z'; every other byte, including those of multibyte UTF-8
// text, passes through unchanged, so case is ignored only for ASCII.
std::string LowerAscii(const char* text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The end of the last occurrence of any of the words; 0 when none occurs.
size_t EndOfLastWord(const std::string& text, std::initializer_list<const char*> words) {
    size_t end = 0;
    for (const char* word : words) {
        const size_t at = text.rfind(word);
        // Keeps the furthest end over all the words. For "ctrl-shift-x", "shift-" is found at 5
        // and ends at 11, and "ctrl-" ends at 5, so the key starts at 11.
        if (at != std::string::npos) end = std::max(end, at + std::char_traits<char>::length(word));
    }
    return end;
}

} // namespace

KString ParseHotKey(const KString& text) {
    const std::string lower = LowerAscii(text.CStr());
    std::string prefix;
    size_t keyStart = 0;
    // A leading "@" followed by at least one more character marks a named key, and modifier words
    // are not looked for after it.
    if (lower.size() > 1 && lower[0] == '@') {
        prefix = "@";
        keyStart = 1;
    } else {
        const bool shift = lower.find("shift-") != std::string::npos;
        const bool ctrl =
            lower.find("ctrl-") != std::string::npos || lower.find("control-") != std::string::npos;
        const bool alt = lower.find("alt-") != std::string::npos;
        // The modifiers are rebuilt in the fixed order shift, ctrl, alt, whatever order or
        // spelling the text used. "Alt-Ctrl-x" lowers to "alt-ctrl-x", gets the prefix "ctrl-alt-"
        // and a key start of 9, and gives "ctrl-alt-X", the same as "control-alt-x".
        prefix = std::string(shift ? "shift-" : "") + (ctrl ? "ctrl-" : "") + (alt ? "alt-" : "");
        keyStart = EndOfLastWord(lower, {"shift-", "ctrl-", "control-", "alt-"});
    }
    KString key(lower.c_str() + keyStart);
    // Only a single lower-case letter is upper-cased; longer names such as "enter" stay
    // lower-case, so registrations and lookups must both pass through here to match.
    if (key.Length() == 1 && key.At(0) >= 'a' && key.At(0) <= 'z')
        key = KString(key.At(0) - 'a' + 'A');
    return KString(prefix.c_str()) + key;
}

} // namespace KS50
