#pragma once
// The data and desktop folders that the virtual folders "user:", "common:" and
// "desktop:" rest on, and full-path conversion. Folders come back with a
// closing "/".

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

// Writes the data folder (per user, or the common one), the publisher folder
// and the subfolder into the buffer, creating the last two when missing. The
// publisher folder is the setting "publisher" (none when it is empty), or
// "Quillon" when the setting does not exist. 0 on success; the needed buffer
// size when the result does not fit (the buffer then holds only the data
// folder); -1 for a null subfolder or buffer, or when there is no data folder.
int32_t GetAppDataFolder(bool common, const char* subfolder, char* buffer, int32_t bufferSize);
// Writes the desktop folder into the buffer. 0 on success; the needed buffer
// size when it does not fit; -1 for a null buffer or when there is no desktop.
int32_t GetDesktopFolder(char* buffer, int32_t bufferSize);

// The absolute, normalised form of a path that need not exist; empty on failure.
KString GetFullPath(const char* path);
KString GetFullPath(const KString& path);
KString GetFullPathWide(const char16_t* path);

} // namespace KS50
