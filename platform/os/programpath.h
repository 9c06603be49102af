#pragma once
// Where the running program lives.

#include <string>

namespace platform {

// Canonical path of the executable; empty when it cannot be read.
std::string ProgramPath();
// The executable's folder with a trailing "/"; empty when unknown.
std::string ProgramFolder();

} // namespace platform
