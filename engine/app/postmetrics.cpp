#include "engine/app/postmetrics.h"

#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"

namespace KS50 {

bool ShouldPostMetrics(bool) {
    return GetSettingBool(SettingKeys::PostMetrics);
}

void PostMetrics() {}

} // namespace KS50
