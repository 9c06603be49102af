#include "platform/os/errortext.h"

#include <cstring>

namespace platform {

std::string ErrorText(int errorNumber) {
    char buffer[256];
    // GNU strerror_r: the text may live in the buffer or in static storage.
    return strerror_r(errorNumber, buffer, sizeof buffer);
}

} // namespace platform
