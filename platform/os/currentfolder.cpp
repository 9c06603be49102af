/*
 * Reads and changes the process's working folder through getcwd and chdir.
 */
#include "currentfolder.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::string GetCurrentFolder() {
    char buffer[PATH_MAX];
    // A path longer than PATH_MAX makes getcwd fail.
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool SetCurrentFolder(const std::string& folder) {
    return chdir(folder.c_str()) == 0;
}

} // namespace platform
