#include "dxerror.h"

#include <string_view>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "platform/gpu/errors.h"

namespace KS50 {

namespace {

// The source file's path from the source tree's root down.
const char* BuildRelativePath(const char* path) {
    const std::string_view full(path);
    const size_t engine = full.rfind("engine/");
    return engine == std::string_view::npos ? path : path + engine;
}

} // namespace

void ReportDxError(uint32_t result, const char* file, int line) {
    const KString text = Format("DX Error: %s (0x%x)", platform::gpu::ErrorText(result), result);
    WriteLog(text + Format(", File %s, Line %d", BuildRelativePath(file), line));
}

} // namespace KS50
