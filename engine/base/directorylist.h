#pragma once
// Enumerates the entries of one folder, without "." and "..".

#include "engine/base/kstring.h"
#include "platform/os/directorylisting.h"

namespace KS50 {

class TDirectoryList {
public:
    // Opens the listing at once (see Begin).
    explicit TDirectoryList(const KString& folder);
    ~TDirectoryList() = default;
    TDirectoryList(const TDirectoryList&) = delete;
    TDirectoryList& operator=(const TDirectoryList&) = delete;

    // Closes any open listing and opens the folder; an empty folder name, or
    // one that cannot be read, leaves the listing closed. A closing "/" or
    // backslash is allowed.
    void Begin(const KString& folder);
    // The next entry's name and true; false when the listing is exhausted or
    // closed. Without a folder flag only files are returned; with one, files
    // and folders, and the flag tells which.
    bool Next(KString& name, bool* isFolder = nullptr);
    // The folder that Begin opened, however it was reached; zero when none.
    platform::FolderIdentity Identity() const { return m_listing.Identity(); }

private:
    platform::DirectoryListing m_listing;
};

} // namespace KS50
