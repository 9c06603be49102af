#pragma once
// One pass over the entries of a folder.

#include <memory>
#include <string>

namespace platform {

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
    // The next entry other than "." and ".."; a link counts as what it points
    // to. False when the listing is exhausted or closed.
    bool Next(std::string& name, bool& isFolder);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
