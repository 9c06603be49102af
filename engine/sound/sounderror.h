#pragma once
// The one log line for a failed call of the sound device, in the engine's
// device-error form: "DX Error: <text> (0x<code>), File <source file>, Line <line>".

#include <cstdint>

namespace KS50 {

// The defaults name the caller's file and line (clang 14, used for fuzzing,
// has no std::source_location).
void ReportSoundError(uint32_t result, const char* file = __builtin_FILE(),
                      int line = __builtin_LINE());

} // namespace KS50
