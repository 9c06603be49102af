#include "platform/os/folders.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace platform {

namespace {
constexpr mode_t kPrivateFolder = 0700;

// The environment variable's value when it is an absolute path, else the
// fallback below $HOME; empty when neither is known.
std::string XdgFolder(const char* variable, const char* belowHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') return {};
    return std::string(home) + "/" + belowHome;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes every missing level of an absolute folder path.
bool CreateFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        CreateFolder(path.substr(0, slash));
    }
    return CreateFolder(path);
}

bool EndsWithSlash(const std::string& path) {
    return !path.empty() && path.back() == '/';
}
} // namespace

std::string GetDataFolder(bool common) {
    std::string folder = XdgFolder("XDG_DATA_HOME", ".local/share");
    if (folder.empty()) return {};
    while (folder.size() > 1 && EndsWithSlash(folder))
        folder.pop_back();
    if (common) folder += "/common";
    return CreateFolders(folder) ? folder : std::string();
}

std::string GetDesktopFolder() {
    const std::string folder = XdgFolder("XDG_DESKTOP_DIR", "Desktop");
    return !folder.empty() && IsFolder(folder) ? folder : std::string();
}

// The player's folders are theirs alone, as the base-directory rules ask.
bool CreateFolder(const std::string& path) {
    return mkdir(path.c_str(), kPrivateFolder) == 0 || (errno == EEXIST && IsFolder(path));
}

std::string GetFullPath(const std::string& path) {
    if (path.empty()) return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return {};
    std::string full = absolute.lexically_normal().string();
    if (full.size() > 1 && EndsWithSlash(full) && !EndsWithSlash(path)) full.pop_back();
    return full;
}

} // namespace platform
