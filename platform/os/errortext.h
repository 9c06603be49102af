#pragma once
// Readable texts of system error numbers.

#include <string>

namespace platform {

// The system's message for an errno value, such as "Invalid argument".
std::string ErrorText(int errorNumber);

} // namespace platform
