/*
 * Keeps a process-wide set of lower-cased names, guarded by one static mutex. ReadExcludeList
 * splits text on spaces, tabs and line breaks and applies every token while holding the lock.
 * IsNotExcluded looks the name up exactly as given, without lower-casing it.
 */
#include "engine/files/exclusionlist.h"

#include <set>
#include <string>

#include "engine/base/mutex.h"

namespace KS50 {

namespace {
constexpr char kSeparators[] = " \t\r\n";
constexpr char kClearToken[] = "-*";

std::set<KString>& ExclusionSet() {
    static std::set<KString> names;
    return names;
}

// Caller holds the exclusion lock; true for the clearing token.
bool ApplyToken(const std::string& token, bool add) {
    std::set<KString>& names = ExclusionSet();
    // "-*" empties the set whether adding or removing. Later tokens in the same text still apply
    // after it.
    if (token == kClearToken) {
        names.clear();
        return true;
    }
    KString name(token.c_str());
    name.ToLower();
    if (add)
        names.insert(name);
    else
        names.erase(name);
    return false;
}
} // namespace

TMutex* GetExclusionLock() {
    static TMutex lock;
    return &lock;
}

bool IsNotExcluded(const KString& name) {
    TMutexLock lock(GetExclusionLock());
    return ExclusionSet().count(name) == 0;
}

bool ReadExcludeList(const char* text, bool add) {
    TMutexLock lock(GetExclusionLock());
    const std::string copy = text ? text : "";
    bool cleared = false;
    size_t start = copy.find_first_not_of(kSeparators);
    // At the last token, end is npos, so substr takes the rest of the text and find_first_not_of
    // from npos ends the loop.
    while (start != std::string::npos) {
        const size_t end = copy.find_first_of(kSeparators, start);
        cleared |= ApplyToken(copy.substr(start, end - start), add);
        start = copy.find_first_not_of(kSeparators, end);
    }
    return cleared;
}

} // namespace KS50
