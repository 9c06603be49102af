/*
 * Checks path permissions with access and resolves canonical paths with realpath.
 */
#include "platform/os/fileaccess.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace platform {

bool IsAccessible(const std::string& path, bool read, bool write) {
    // access tests against the real user and group IDs, not the effective ones.
    int mode = F_OK;
    if (read) mode |= R_OK;
    if (write) mode |= W_OK;
    return access(path.c_str(), mode) == 0;
}

std::string CanonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

} // namespace platform
