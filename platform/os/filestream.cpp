#include "platform/os/filestream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Files the game creates hold the player's data: private to the user.
constexpr mode_t kPrivateFile = 0600;

int OpenFlags(const char* mode) {
    if (!std::strcmp(mode, "rb")) return O_RDONLY;
    if (!std::strcmp(mode, "wb")) return O_WRONLY | O_CREAT | O_TRUNC;
    if (!std::strcmp(mode, "ab")) return O_WRONLY | O_CREAT | O_APPEND;
    if (!std::strcmp(mode, "rb+")) return O_RDWR;
    return -1;
}
} // namespace

std::FILE* OpenFileStream(const std::string& path, const char* mode) {
    const int flags = OpenFlags(mode);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    // Without waiting: a pipe with nobody at the other end would block the open.
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kPrivateFile);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = error;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, mode);
    if (!stream) close(fd);
    return stream;
}

} // namespace platform
