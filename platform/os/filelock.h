#pragma once
// An exclusive lock on a file, held for as long as the object lives. The
// system drops it when the holding process dies, so a crash leaves no stale lock.

#include <memory>
#include <string>

namespace platform {

class FileLock;

// What an attempt to take a lock found.
struct LockClaim {
    std::unique_ptr<FileLock> lock; // set when this process holds the lock
    bool heldByAnother = false;     // another open of the file holds it
    std::string error;              // why the lock could not be made; the system's words
};

class FileLock {
public:
    // Creates the file (private to the user) when missing and locks it without
    // waiting. Another process, or another open in this one, that holds it
    // makes `heldByAnother` true.
    static LockClaim Acquire(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace platform
