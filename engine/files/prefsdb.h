#pragma once
// The players' persistent data: global values shared by all players and
// per-player values, kept in "user:prefsdb.dat" under this installation's key.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/kstring.h"
#include "engine/files/cipher.h"

namespace KS50 {

class TPrefsStorage;

// Where a session's values go.
enum class TPrefsKeeping {
    File,       // into the database file
    InUse,      // memory only: another copy of the game writes the file
    NoKey,      // memory only: without the encryption key the file is only read
    Unwritable, // memory only: the file or its folder cannot be written
};

class TPrefsDB {
public:
    // User selectors.
    static constexpr int32_t kCurrentUser = -2;
    static constexpr int32_t kGlobalValues = -1;

    // Opens the database keyed by the setting "encryptionkey". With auto-commit
    // the writes asked to commit are committed; without it nothing is.
    // Without a key the file is only read: what is written would be enciphered
    // under the wrong key.
    explicit TPrefsDB(bool autoCommit);
    // Commits when auto-commit is set; otherwise drops everything since opening.
    ~TPrefsDB();
    TPrefsDB(const TPrefsDB&) = delete;
    TPrefsDB& operator=(const TPrefsDB&) = delete;

    // The value for a player index, the current player (-2) or the global
    // values (-1); the default when absent. The current player's values are
    // cached once read, a returned default included.
    KString GetString(const KString& key, const KString& defaultValue, int32_t user);
    int32_t GetInt(const KString& key, int32_t defaultValue, int32_t user);
    // Writing to a player index creates the missing players up to it; writing
    // to -2 without a current player writes a global value.
    void SetString(const KString& key, const KString& value, int32_t user, bool commit);
    void SetInt(const KString& key, int32_t value, int32_t user, bool commit);
    // -1 when absent (or for -2 without a current player); 0 when copied into a
    // non-null buffer of enough capacity; otherwise the value's size.
    int32_t GetBinary(const KString& key, void* buffer, int32_t capacity, int32_t user);
    void SetBinary(const KString& key, const void* data, int32_t size, int32_t user, bool commit);

    // The global "curuser": the current player's index, -1 for none.
    int32_t GetCurrentUser();
    // Writes "curuser" without committing and forgets the cached values.
    void SetCurrentUser(int32_t index);
    int32_t GetUserCount();
    // Removes a player; later players move down by one. "curuser" stays as it
    // is, and so do the cached values.
    void DeleteUser(int32_t index);
    // Commits every write so far, when the database was opened with auto-commit.
    void Commit();
    // Whether this session's values reach the file; when they do not, they
    // live until the end of the session.
    TPrefsKeeping Keeping() const;

private:
    static constexpr int32_t kUnknownUser = -2;

    bool IsCurrent(int32_t user, int32_t current) const;
    const KString* FindCached(const KString& key) const;
    void CommitIfAsked(bool commit);

    TCipher m_cipher;
    bool m_autoCommit;
    std::unique_ptr<TPrefsStorage> m_storage;
    int32_t m_currentUser = kUnknownUser;
    std::map<std::string, KString, std::less<>> m_cache;
};

} // namespace KS50
