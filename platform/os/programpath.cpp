/*
 * Resolves /proc/self/exe with realpath for the executable's canonical path; the folder is that
 * path cut after its last slash.
 */
#include "programpath.h"

#include <climits>
#include <cstdlib>

namespace platform {

std::string ProgramPath() {
    char resolved[PATH_MAX];
    return realpath("/proc/self/exe", resolved) ? std::string(resolved) : std::string();
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace platform
