#include "settingsmap.h"

namespace KS50 {

namespace {
TSettingsMap& Settings() {
    static TSettingsMap map;
    return map;
}
} // namespace

KString GetSetting(const KString& key, const KString& defaultValue) {
    const auto found = Settings().find(key);
    return found == Settings().end() ? defaultValue : found->second;
}

void SetSetting(const KString& key, const KString& value) { Settings()[key] = value; }

bool GetSettingBool(const KString& key) { return GetSetting(key, KString("")).ToInt(0) != 0; }

} // namespace KS50
