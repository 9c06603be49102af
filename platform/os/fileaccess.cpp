#include "platform/os/fileaccess.h"

#include <unistd.h>

namespace platform {

bool IsAccessible(const std::string& path, bool read, bool write) {
    int mode = F_OK;
    if (read) mode |= R_OK;
    if (write) mode |= W_OK;
    return access(path.c_str(), mode) == 0;
}

} // namespace platform
