/*
 * Lists a folder's entries with opendir and readdir, skipping the dot entries. Open records the
 * folder's path and its device and inode as its identity. Next reads entries one at a time and
 * uses that path to stat entries whose type readdir leaves unknown, or that are links.
 */
#include "platform/os/directorylisting.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool IsDotEntry(const char* name) {
    return !strcmp(name, ".") || !strcmp(name, "..");
}
} // namespace

struct DirectoryListing::State {
    std::string folder;
    std::unique_ptr<DIR, DirCloser> dir;
    FolderIdentity identity;

    // The entry type when the folder reports it, else (and for links) a stat.
    bool IsFolderEntry(const dirent& entry) const {
        // stat follows links; a dangling link or a failed stat gives false.
        if (entry.d_type == DT_DIR) return true;
        if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
        struct stat info {};
        const std::string path = folder + "/" + entry.d_name;
        return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
};

DirectoryListing::DirectoryListing() : m_state(std::make_unique<State>()) {}

DirectoryListing::~DirectoryListing() = default;

bool DirectoryListing::Open(const std::string& folder) {
    Close();
    m_state->dir.reset(opendir(folder.c_str()));
    m_state->folder = folder;
    // Cleared first, so that a failed open leaves the identity zero rather than the previous
    // folder's.
    m_state->identity = FolderIdentity();
    struct stat info {};
    // fstat on the open stream's descriptor ties the identity to the folder actually opened, not
    // to a later state of the path.
    if (IsOpen() && fstat(dirfd(m_state->dir.get()), &info) == 0)
        m_state->identity =
            FolderIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return IsOpen();
}

void DirectoryListing::Close() {
    m_state->dir.reset();
}

bool DirectoryListing::IsOpen() const {
    return m_state->dir != nullptr;
}

FolderIdentity DirectoryListing::Identity() const {
    return m_state->identity;
}

bool DirectoryListing::Next(std::string& name, bool& isFolder) {
    if (!IsOpen()) return false;
    while (const dirent* entry = readdir(m_state->dir.get())) {
        if (IsDotEntry(entry->d_name)) continue;
        name = entry->d_name;
        isFolder = m_state->IsFolderEntry(*entry);
        return true;
    }
    return false;
}

} // namespace platform
