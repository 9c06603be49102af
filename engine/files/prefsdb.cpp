/*
 * The front end of the preferences storage. TPrefsDB sends each read or write to the global
 * values, to a numbered player, or to the current player, and TPrefsStorage holds the rows. The
 * current player's index is read once from the global "curuser" into m_currentUser; kUnknownUser
 * (-2) means it must be read again. Strings read for the current player are cached in m_cache,
 * which is cleared whenever that index is reloaded or set. Commits reach storage only when the
 * object was built with auto-commit.
 */
#include "engine/files/prefsdb.h"

#include <cstring>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"
#include "engine/files/prefsstorage.h"

namespace KS50 {

namespace {
constexpr char kDatabasePath[] = "user:prefsdb.dat";
constexpr char kCurrentUserKey[] = "curuser";

// The cipher is built before anything else and must see the setting as it is.
KString EncryptionKey() {
    // This runs before m_storage is built, because m_cipher is declared, and so initialised,
    // first.
    const KString key = GetSetting(SettingKeys::EncryptionKey);
    if (key.IsEmpty()) WriteLog("ERROR: No encryption key set before TPrefsDB construction!");
    return key;
}

// The length comes from ByteLength, so the view covers the whole key without a search for its
// terminator.
std::string_view ViewOf(const KString& text) {
    return std::string_view(text.CStr(), static_cast<size_t>(text.ByteLength()));
}

bool IsCurrentUserKey(const KString& key) {
    return std::strcmp(key.CStr(), kCurrentUserKey) == 0;
}
} // namespace

// Members initialise in declaration order, so the cipher exists before storage takes a reference
// to it. The last argument is false without a key, which makes storage only read the file.
TPrefsDB::TPrefsDB(bool autoCommit)
    : m_cipher(EncryptionKey()), m_autoCommit(autoCommit),
      m_storage(
          std::make_unique<TPrefsStorage>(ResolvePath(kDatabasePath, false), autoCommit, m_cipher,
                                          !GetSetting(SettingKeys::EncryptionKey).IsEmpty())) {}

TPrefsDB::~TPrefsDB() = default;

TPrefsKeeping TPrefsDB::Keeping() const {
    return m_storage->Keeping();
}

KString TPrefsDB::GetString(const KString& key, const KString& defaultValue, int32_t user) {
    // GetCurrentUser can clear the cache when the index is not yet loaded, so it runs before the
    // cache is looked at.
    const int32_t current = GetCurrentUser();
    const bool forCurrent = IsCurrent(user, current);
    // "curuser" is never served from the cache.
    if (forCurrent && !IsCurrentUserKey(key)) {
        const KString* cached = FindCached(key);
        // An empty cached string counts as a miss and is read again from storage.
        if (cached && !cached->IsEmpty()) return *cached;
    }
    // With no current player (current is -1), a current-player read goes to the global values.
    if (user == kGlobalValues || (forCurrent && current < 0))
        return m_storage->GetGlobalString(key, defaultValue);
    // Another player's values skip the cache, which holds only the current player's.
    if (!forCurrent) return m_storage->GetUserString(user, key, defaultValue);
    KString value = m_storage->GetUserString(current, key, defaultValue);
    // The value is cached even when it is the default returned for an absent key.
    m_cache.insert_or_assign(std::string(ViewOf(key)), value);
    return value;
}

int32_t TPrefsDB::GetInt(const KString& key, int32_t defaultValue, int32_t user) {
    // For example a default of 5 becomes "5", and an absent key returns 5 again through ToInt.
    return GetString(key, KString::Printf("%d", defaultValue), user).ToInt();
}

void TPrefsDB::SetString(const KString& key, const KString& value, int32_t user, bool commit) {
    const int32_t current = GetCurrentUser();
    const bool forCurrent = IsCurrent(user, current);
    if (forCurrent && current >= 0) {
        m_storage->SetUserString(current, key, value);
        m_cache.insert_or_assign(std::string(ViewOf(key)), value);
    } else if (forCurrent || user == kGlobalValues) {
        // "curuser" is a global value itself.
        m_currentUser = kUnknownUser;
        m_storage->SetGlobalString(key, value);
    } else {
        // Storage creates any missing players up to this index.
        m_storage->SetUserString(user, key, value);
    }
    CommitIfAsked(commit);
}

void TPrefsDB::SetInt(const KString& key, int32_t value, int32_t user, bool commit) {
    SetString(key, KString::Printf("%d", value), user, commit);
}

int32_t TPrefsDB::GetBinary(const KString& key, void* buffer, int32_t capacity, int32_t user) {
    if (user == kGlobalValues) return m_storage->GetGlobalBinary(key, buffer, capacity);
    // Any other index, including negative ones besides -1 and -2, goes to storage as it is.
    if (user != kCurrentUser) return m_storage->GetUserBinary(user, key, buffer, capacity);
    const int32_t current = GetCurrentUser();
    return current >= 0 ? m_storage->GetUserBinary(current, key, buffer, capacity) : -1;
}

void TPrefsDB::SetBinary(const KString& key, const void* data, int32_t size, int32_t user,
                         bool commit) {
    // An explicit index is used as it is; for example 3 writes player 3, while -1 gives current -1
    // and takes the global branch.
    const int32_t current = user == kCurrentUser ? GetCurrentUser() : user;
    if (current >= 0) {
        m_storage->SetUserBinary(current, key, data, size);
    } else if (user == kCurrentUser || user == kGlobalValues) {
        m_currentUser = kUnknownUser;
        m_storage->SetGlobalBinary(key, data, size);
    }
    CommitIfAsked(commit);
}

int32_t TPrefsDB::GetCurrentUser() {
    if (m_currentUser != kUnknownUser) return m_currentUser;
    const int32_t stored = m_storage->GetGlobalString(kCurrentUserKey, "-1").ToInt();
    // A stored -2 becomes -1 so that it is never taken for kUnknownUser and read again on every
    // call.
    m_currentUser = stored == kUnknownUser ? -1 : stored;
    // The cache belongs to whichever player was current, so reloading the index empties it.
    m_cache.clear();
    return m_currentUser;
}

void TPrefsDB::SetCurrentUser(int32_t index) {
    // -2 means unknown, so it is stored as -1 (no player).
    if (index == kUnknownUser) index = -1;
    m_storage->SetGlobalString(kCurrentUserKey, KString::Printf("%d", index));
    m_currentUser = index;
    m_cache.clear();
}

int32_t TPrefsDB::GetUserCount() {
    return m_storage->GetUserCount();
}

void TPrefsDB::DeleteUser(int32_t index) {
    // An index out of range does nothing.
    if (index < 0 || index >= GetUserCount()) return;
    m_storage->DeleteUser(index);
    Commit();
}

void TPrefsDB::Commit() {
    if (m_autoCommit) m_storage->Commit();
}

bool TPrefsDB::IsCurrent(int32_t user, int32_t current) const {
    // An explicit index equal to the current one counts as current, so it shares the cache; -1
    // never matches because user must be at least 0.
    return user == kCurrentUser || (user >= 0 && user == current);
}

const KString* TPrefsDB::FindCached(const KString& key) const {
    // std::less<> lets find take the string_view without building a std::string.
    const auto found = m_cache.find(ViewOf(key));
    return found != m_cache.end() ? &found->second : nullptr;
}

void TPrefsDB::CommitIfAsked(bool commit) {
    if (commit) Commit();
}

} // namespace KS50
