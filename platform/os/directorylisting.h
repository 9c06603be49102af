#pragma once
// One pass over the entries of a folder.

#include <compare>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Which folder a listing reads: the same for every path that leads to it,
// links included. Zero for no folder.
struct FolderIdentity {
    uint64_t device = 0, node = 0;

    bool IsValid() const { return node != 0; }
    auto operator<=>(const FolderIdentity&) const = default;
};

class DirectoryListing {
public:
    DirectoryListing();
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Closes any open listing and opens the folder; false when it cannot be read.
    bool Open(const std::string& folder);
    void Close();
    bool IsOpen() const;
    // The folder opened last; zero when it could not be opened.
    FolderIdentity Identity() const;
    // The next entry other than "." and ".."; a link counts as what it points
    // to. False when the listing is exhausted or closed.
    bool Next(std::string& name, bool& isFolder);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
