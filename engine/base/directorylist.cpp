/*
 * Wraps one platform directory listing: Begin reopens it on the folder path with any closing
 * separator trimmed, and Next filters the raw entries and closes the listing once it runs out.
 */
#include "engine/base/directorylist.h"

#include <string>

namespace KS50 {

TDirectoryList::TDirectoryList(const KString& folder) {
    Begin(folder);
}

void TDirectoryList::Begin(const KString& folder) {
    // Closing first means an empty or unreadable folder leaves no earlier listing open.
    m_listing.Close();
    if (folder.IsEmpty()) return;
    std::string path = folder.CStr();
    // The folder's own name without the separator that closes it.
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    m_listing.Open(path);
}

bool TDirectoryList::Next(KString& name, bool* isFolder) {
    std::string entry;
    bool entryIsFolder = false;
    while (m_listing.Next(entry, entryIsFolder)) {
        // With no flag to report them in, folders are skipped, so the caller sees only files.
        if (entryIsFolder && !isFolder) continue;
        if (isFolder) *isFolder = entryIsFolder;
        name = KString(entry.c_str());
        return true;
    }
    m_listing.Close();
    return false;
}

} // namespace KS50
