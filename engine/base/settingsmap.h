#pragma once
// The process-wide settings: case-sensitive string keys with string values,
// sorted by KString's comparison.

#include <map>

#include "engine/base/kstring.h"

namespace KS50 {

using TSettingsMap = std::map<KString, KString>;

// The stored value when the key is present (even when empty), else the default.
KString GetSetting(const KString& key, const KString& defaultValue = KString());
// Stores the value under the key (insert or replace).
void SetSetting(const KString& key, const KString& value);
// True when the setting's integer value is not 0; a missing setting is false.
bool GetSettingBool(const KString& key);

} // namespace KS50
