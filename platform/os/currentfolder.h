#pragma once
// The process's current folder.

#include <string>

namespace platform {

// Empty when it cannot be read.
std::string GetCurrentFolder();
// False when the folder does not exist or cannot be entered.
bool SetCurrentFolder(const std::string& folder);

} // namespace platform
