#pragma once
// C runtime streams on files of the disk, and only on files: a folder, a
// device or a pipe in a file's place is refused rather than read.

#include <cstdio>
#include <string>

namespace platform {

// Opens `path` as fopen would with mode "rb", "wb", "ab" or "rb+", creating a
// missing file private to the user; null when it cannot be opened or is not a
// regular file (errno says why).
std::FILE* OpenFileStream(const std::string& path, const char* mode);

} // namespace platform
