#include "randomsource.h"

#include <cerrno>
#include <sys/random.h>
#include <sys/types.h>

namespace platform {

bool FillRandomBytes(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        // Large requests may come back short, and a signal may interrupt the wait.
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace platform
