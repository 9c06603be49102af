#pragma once
// Permission tests on paths.

#include <string>

namespace platform {

// True when the path exists and the calling process may read it (when `read`)
// and write it (when `write`); with neither, existence alone.
bool IsAccessible(const std::string& path, bool read, bool write);
// The absolute path with every link and "." or ".." resolved; empty when the
// path does not exist.
std::string CanonicalPath(const std::string& path);

} // namespace platform
