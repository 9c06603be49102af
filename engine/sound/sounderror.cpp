#include "engine/sound/sounderror.h"

#include <string_view>

#include "engine/base/log.h"
#include "platform/audio/errors.h"

namespace KS50 {

void ReportSoundError(uint32_t result, const std::source_location& where) {
    // The file's path from the source tree's root down.
    const std::string_view path(where.file_name());
    const size_t engine = path.rfind("engine/");
    const char* file = engine == std::string_view::npos ? where.file_name() : path.data() + engine;
    WriteLog(KString::Printf("DX Error: %s (0x%x), File %s, Line %d",
                             platform::audio::ErrorText(result), static_cast<unsigned>(result),
                             file, static_cast<int>(where.line())));
}

} // namespace KS50
