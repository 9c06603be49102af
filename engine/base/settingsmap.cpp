/*
 * Keeps one process-wide map behind a mutex, created on first use, and an atomic change-handler
 * pointer. SetSetting drops the lock before re-running EvaluateCheatMode and calling the handler,
 * since EvaluateCheatMode reads through GetSetting and writes through SetSetting and the mutex is
 * not recursive.
 */
#include "settingsmap.h"

#include <atomic>
#include <cinttypes>
#include <mutex>

#include "engine/base/settingkeys.h"

namespace KS50 {

namespace {

struct Settings {
    std::mutex lock; // the sound and loader threads read while the main thread writes
    TSettingsMap map;
};

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

std::atomic<TSettingChangeHandler> g_changeHandler{nullptr};

// cheatmode is not among these keys, so the SetSetting inside EvaluateCheatMode ends the chain.
bool RerunsCheatMode(const KString& key) {
    return key == KString(SettingKeys::EncryptionKey) || key == KString(SettingKeys::CheatCode) ||
           key == KString(SettingKeys::ComputerId);
}

// FNV-1a over the bytes, 64 bits.
uint64_t Fingerprint(const KString& text, uint64_t hash) {
    for (const char* p = text.CStr(); *p; ++p)
        hash = (hash ^ static_cast<unsigned char>(*p)) * 0x100000001B3ull;
    return hash;
}

} // namespace

KString GetSetting(const KString& key, const KString& defaultValue) {
    Settings& settings = TheSettings();
    std::lock_guard<std::mutex> guard(settings.lock);
    const auto found = settings.map.find(key);
    return found == settings.map.end() ? defaultValue : found->second;
}

void SetSetting(const KString& key, const KString& value) {
    {
        Settings& settings = TheSettings();
        std::lock_guard<std::mutex> guard(settings.lock);
        settings.map[key] = value;
    }
    if (RerunsCheatMode(key)) EvaluateCheatMode();
    // Loaded once, so the test and the call see the same handler even if another thread replaces
    // it.
    if (TSettingChangeHandler handler = g_changeHandler.load()) handler(key, value);
}

bool GetSettingBool(const KString& key) {
    return GetSetting(key, KString("")).ToInt(0) != 0;
}

KString DebugCode(const KString& computerId, const KString& encryptionKey) {
    // The encryption key is hashed first and the computer id continues from that hash, so swapping
    // them gives another code; it prints as 16 zero-padded uppercase hex digits.
    const uint64_t hash =
        Fingerprint(computerId, Fingerprint(encryptionKey, 0xCBF29CE484222325ull));
    return KString::Printf("%016" PRIX64, hash);
}

void EvaluateCheatMode() {
    const KString code = GetSetting(SettingKeys::CheatCode, "");
    const KString key = GetSetting(SettingKeys::EncryptionKey, "");
    // An empty code or key always yields "0"; an empty computer id is still hashed.
    const bool valid = !code.IsEmpty() && !key.IsEmpty() &&
                       code == DebugCode(GetSetting(SettingKeys::ComputerId, ""), key);
    SetSetting(SettingKeys::CheatMode, valid ? "1" : "0");
}

void SetSettingChangeHandler(TSettingChangeHandler handler) {
    g_changeHandler.store(handler);
}

void ClearSettings() {
    Settings& settings = TheSettings();
    std::lock_guard<std::mutex> guard(settings.lock);
    settings.map.clear();
}

} // namespace KS50
