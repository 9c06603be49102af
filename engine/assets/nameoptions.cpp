/*
 * Splits an asset name at its first "?" and reads the option words after it into a sorted set. Add
 * and Remove parse both the name and the given list, change the set, and rebuild the name from the
 * stripped path plus the joined set.
 */
#include "nameoptions.h"

namespace KS50 {

KString StripNameOptions(const KString& name) {
    const int32_t mark = name.FindChar('?', 0, 0);
    return mark < 0 ? name : name.Mid(0, mark);
}

void ParseNameOptions(const KString& name, NameOptionSet& set) {
    const int32_t mark = name.FindChar('?', 0, 0);
    if (mark < 0) return;
    const int32_t end = name.Length();
    int32_t start = mark + 1;
    while (start < end) {
        // Each "," or "?" ends a word. "a?slow,,x" gives "slow", "" and "x", while a trailing
        // comma as in "a?x," adds no empty word, since start then equals end.
        const int32_t separator = name.FindFirstOf(",?", start);
        const int32_t wordEnd = separator < 0 ? end : separator;
        set.insert(name.Mid(start, wordEnd - start));
        start = wordEnd + 1;
    }
}

KString JoinNameOptions(const NameOptionSet& set) {
    KString joined;
    const char* separator = "?";
    for (const KString& word : set) {
        joined += KString(separator);
        joined += word;
        separator = ",";
    }
    return joined;
}

namespace {

// The name's own words and the given ones, each as a set.
void ParseBoth(const KString& name, const KString& words, NameOptionSet& own,
               NameOptionSet& given) {
    ParseNameOptions(name, own);
    // The "?" lets a bare comma list be read as an option part.
    ParseNameOptions(KString("?") + words, given);
}

} // namespace

KString AddNameOptions(const KString& name, const KString& words) {
    NameOptionSet own, given;
    ParseBoth(name, words, own, given);
    // "a.png?slow" with "fast,slow" becomes "a.png?fast,slow".
    own.insert(given.begin(), given.end());
    return StripNameOptions(name) + JoinNameOptions(own);
}

KString RemoveNameOptions(const KString& name, const KString& words) {
    NameOptionSet own, given;
    ParseBoth(name, words, own, given);
    for (const KString& word : given)
        own.erase(word);
    return StripNameOptions(name) + JoinNameOptions(own);
}

} // namespace KS50
