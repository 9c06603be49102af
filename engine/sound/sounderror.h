#pragma once
// The one log line for a failed call of the sound device, in the engine's
// device-error form: "DX Error: <text> (0x<code>), File <source file>, Line <line>".

#include <cstdint>
#include <source_location>

namespace KS50 {

void ReportSoundError(uint32_t result,
                      const std::source_location& where = std::source_location::current());

} // namespace KS50
