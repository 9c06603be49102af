#pragma once
// The one log line for a failed device call: "DX Error: <text> (0x<code>),
// File <source file>, Line <line>".

#include <cstdint>

namespace KS50 {

// The defaults name the caller's file and line. They are the compiler built-ins
// rather than std::source_location, which clang 14 lacks over libstdc++ 12.
void ReportDxError(uint32_t result, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE());

} // namespace KS50
