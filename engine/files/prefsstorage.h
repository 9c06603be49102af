#pragma once
// The storage side of the preferences database: one database file holding, for
// every installation, its global values and its players' values. Keys are kept
// in clear, values enciphered. One transaction is always open; commit points
// commit it and begin the next, and closing without auto-commit rolls it back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/files/prefsdb.h"
#include "platform/os/filelock.h"
#include "platform/os/sqlitedatabase.h"

namespace KS50 {

class TCipher;

// One set of key and value rows: the global values of the installation or one
// player's values. Invalid when it names no rows (a player that does not exist).
struct TPrefsView {
    platform::SqliteStatement* select = nullptr;
    platform::SqliteStatement* store = nullptr;
    int64_t owner = -1;

    bool IsValid() const { return select != nullptr && owner >= 0; }
};

// The storage's prepared statements; every one binds its values as parameters.
struct TPrefsStatements {
    platform::SqliteStatement selectMeta;
    platform::SqliteStatement storeMeta;
    platform::SqliteStatement findInstall;
    platform::SqliteStatement addInstall;
    platform::SqliteStatement selectGlobal;
    platform::SqliteStatement storeGlobal;
    platform::SqliteStatement selectUserValue;
    platform::SqliteStatement storeUserValue;
    platform::SqliteStatement countUsers;
    platform::SqliteStatement findUser;
    platform::SqliteStatement addUser;
    platform::SqliteStatement deleteUserValues;
    platform::SqliteStatement deleteUser;
    platform::SqliteStatement shiftUsers;
};

class TPrefsStorage {
public:
    // Opens (or creates) the database at the native path and finds or adds the
    // row of this installation. A file that is not ours (another program's
    // tables, or no database that any row of ours reads from) is kept under a
    // new name and a fresh one takes its place; a damaged file of ours too,
    // with what can still be read of it in the fresh one, or in memory when
    // the folder takes no new file; a missing or empty file beside a copy set
    // aside is made again from that copy. A file of ours that cannot be
    // written, or that another copy of the game has open, is kept and its
    // values live on in memory; without any usable file the data lives in
    // memory. A storage that must not write the file reads it into memory.
    TPrefsStorage(const KString& path, bool autoCommit, TCipher& cipher, bool writeFile = true);
    // Commits when auto-commit is set, else drops what was not committed.
    ~TPrefsStorage();
    TPrefsStorage(const TPrefsStorage&) = delete;
    TPrefsStorage& operator=(const TPrefsStorage&) = delete;

    KString GetGlobalString(const KString& key, const KString& defaultValue);
    int32_t GetGlobalBinary(const KString& key, void* buffer, int32_t capacity);
    void SetGlobalString(const KString& key, const KString& value);
    void SetGlobalBinary(const KString& key, const void* data, int32_t size);

    // Players outside 0 to count - 1 read as the default, or -1.
    KString GetUserString(int32_t user, const KString& key, const KString& defaultValue);
    int32_t GetUserBinary(int32_t user, const KString& key, void* buffer, int32_t capacity);
    // Writes create the missing players up to the index; negative indexes are ignored.
    void SetUserString(int32_t user, const KString& key, const KString& value);
    void SetUserBinary(int32_t user, const KString& key, const void* data, int32_t size);
    // The player's values, after adding empty players until the index exists.
    TPrefsView GetUserView(int32_t user);
    int32_t GetUserCount();
    // Removes the player and its values; later players move down by one.
    void DeleteUser(int32_t user);

    // Commits and begins the next transaction.
    void Commit();
    TPrefsKeeping Keeping() const { return m_keeping; }

    // The deciphered value of the key's row; nothing when there is no row.
    std::optional<std::vector<uint8_t>> GetValue(const TPrefsView& view, const KString& key);
    // -1 without a row; 0 when the value was copied into a buffer of enough
    // capacity; otherwise the value's size.
    int32_t GetBinary(const TPrefsView& view, const KString& key, void* buffer, int32_t capacity);
    // Enciphers the bytes and adds or replaces the key's row.
    void SetValue(const TPrefsView& view, const KString& key, const void* data, int32_t size);

private:
    // What opening the file found.
    enum class TFileCheck {
        Usable,
        Foreign,    // another program's tables, or ours in another shape: to be set aside
        NoDatabase, // no database as it stands: ours when rows of ours still read from it
        Damaged,    // ours, with damaged pages: to be set aside and salvaged
        Unwritable, // ours, but it cannot be written now
        Unusable,   // it cannot be opened now
    };

    bool OpenFile(const KString& path, bool writeFile);
    bool LockFile(const std::string& path);
    bool OpenCopy(const std::string& path, TPrefsKeeping keeping);
    TFileCheck OpenAndCheck(const std::string& path, std::string& error);
    bool KeepInMemory(const std::string& error);
    // Binds and runs a write; when the file cannot be written now, it goes on in
    // memory and the write is made there. False when the write failed.
    bool Write(platform::SqliteStatement& statement,
               const std::function<bool(platform::SqliteStatement&)>& bind);
    bool RescueLastAside(const std::string& path);
    bool SetAside(const std::string& path, TFileCheck check, std::string& error);
    bool HoldInMemory(const std::string& path, const std::string& source, TFileCheck check,
                      const std::string& reason, const std::string& error);
    int64_t Rescue(const std::string& path, const std::string& source, std::string& error);
    int64_t RescueIntoMemory(const std::string& source);
    int64_t Salvage(const std::string& source);
    int64_t KeepOrphans();
    int64_t AdoptOrphans(int64_t install);
    void LeaveUnclaimed(int64_t installs);
    bool RunForInstall(const char* sql, int64_t install, int64_t place);
    int64_t AddInstall(const KString& installKey, int64_t id);
    void OpenInMemory();
    bool PrepareSchema();
    void CloseDatabase();
    void Attach();
    KString GetInstallKey();
    std::optional<KString> GetLastKey();
    void SetLastKey(const KString& installKey);
    int64_t FindInstall(const KString& installKey);
    TPrefsView GlobalView();
    TPrefsView ExistingUserView(int32_t user);
    std::vector<uint8_t> Decipher(const std::vector<uint8_t>& enciphered);
    void CommitNow();
    bool Run(platform::SqliteStatement& statement);
    void LogFailure(const char* action, const KString& key, const std::string& error);

    bool m_autoCommit;
    TCipher& m_cipher;
    std::unique_ptr<platform::FileLock> m_lock; // held while the file is open here
    platform::SqliteDatabase m_database;
    TPrefsStatements m_statements;
    int64_t m_install = -1;
    std::string m_path;
    bool m_inMemory = false; // the file could not be written; it is left as it was
    TPrefsKeeping m_keeping = TPrefsKeeping::File;
    bool m_commitFailureTold = false;
};

} // namespace KS50
