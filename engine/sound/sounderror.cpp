/*
 * Formats a failed sound-device result as one log line with its text, code and the source
 * location.
 */
#include "engine/sound/sounderror.h"

#include <string_view>

#include "engine/base/log.h"
#include "platform/audio/errors.h"

namespace KS50 {

void ReportSoundError(uint32_t result, const char* file, int line) {
    // The file's path from the source tree's root down.
    const std::string_view path(file);
    // Trims the path at the last "engine/": "/build/src/engine/sound/sound.cpp" logs as
    // "engine/sound/sound.cpp"; without it the whole path is logged.
    const size_t engine = path.rfind("engine/");
    if (engine != std::string_view::npos) file += engine;
    WriteLog(KString::Printf("DX Error: %s (0x%x), File %s, Line %d",
                             platform::audio::ErrorText(result), static_cast<unsigned>(result),
                             file, line));
}

} // namespace KS50
