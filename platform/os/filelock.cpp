#include "platform/os/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/errortext.h"

namespace platform {

namespace {
// Read access is enough to lock, and a lock file that became read-only still works.
constexpr int kOpenFlags = O_RDONLY | O_CREAT | O_CLOEXEC;
constexpr mode_t kPrivateFile = 0600;
} // namespace

LockClaim FileLock::Acquire(const std::string& path) {
    LockClaim claim;
    const int fd = open(path.c_str(), kOpenFlags, kPrivateFile);
    if (fd < 0) {
        claim.error = "cannot create " + path + ": " + ErrorText(errno);
        return claim;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        claim.heldByAnother = errno == EWOULDBLOCK;
        if (!claim.heldByAnother) claim.error = "cannot lock " + path + ": " + ErrorText(errno);
        close(fd);
        return claim;
    }
    claim.lock.reset(new FileLock(fd));
    return claim;
}

FileLock::~FileLock() {
    close(m_fd);
}

} // namespace platform
