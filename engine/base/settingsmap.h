#pragma once
// The process-wide settings: case-sensitive string keys with string values,
// sorted by KString's comparison. Reads may come from any thread.

#include <map>

#include "engine/base/kstring.h"

namespace KS50 {

using TSettingsMap = std::map<KString, KString>;

// The stored value when the key is present (even when empty), else the default.
KString GetSetting(const KString& key, const KString& defaultValue = KString());
// Stores the value; "encryptionkey", "cheatcode" and "computerid" re-run the
// debug-mode evaluation, and every change reaches the change handler.
void SetSetting(const KString& key, const KString& value);
// True when the setting's integer value is not 0; a missing setting is false.
bool GetSettingBool(const KString& key);

// Sets "cheatmode" to "1" when "cheatcode" is the debug code of this
// computer and key, else to "0".
void EvaluateCheatMode();
// The debug code that unlocks debug mode for a computer id and encryption key.
KString DebugCode(const KString& computerId, const KString& encryptionKey);

// Receives every change once the platform exists; null turns reactions off.
using TSettingChangeHandler = void (*)(const KString& key, const KString& value);
void SetSettingChangeHandler(TSettingChangeHandler handler);

// Empties the map (at shutdown).
void ClearSettings();

} // namespace KS50
