#include "engine/files/prefsstorage.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/files/cipher.h"
#include "engine/files/file.h"

namespace KS50 {

namespace {
constexpr char kLastKey[] = "lastkey";
constexpr char kUnknownInstall[] = "unknown";
constexpr char kInstallFile[] = "install.txt";
// Padding adds one to eight bytes.
constexpr int32_t kCipherGrowth = 8;
// Names tried for a file set aside before giving up on keeping it.
constexpr int32_t kMaxAsideNames = 100;
constexpr char kAsideSuffix[] = ".damaged-";
// A rescued file is made beside the database and takes its place in one
// rename, so that a kill leaves one whole file or the other.
constexpr char kRescueSuffix[] = ".rescue";
// Beside the database, so that whatever shares the data folder shares the lock.
constexpr char kLockSuffix[] = ".lock";

// Positions are not unique in "users": the shift after a deletion would
// otherwise collide with itself row by row.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS metaglobals(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS install(id INTEGER PRIMARY KEY, key TEXT UNIQUE NOT NULL);"
    "CREATE TABLE IF NOT EXISTS globals(install INTEGER NOT NULL, key TEXT NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY(install, key));"
    "CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY, install INTEGER NOT NULL,"
    " position INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS users_by_position ON users(install, position);"
    "CREATE TABLE IF NOT EXISTS uservalues(user INTEGER NOT NULL, key TEXT NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY(user, key));";

// After a salvage nothing that was read is dropped: players and global values
// whose installation was lost belong to this one, after its own players, when
// one installation was lost (with several, which is this one cannot be told:
// they are left unclaimed); a player whose row was lost is made again from its
// values, after the rest in the order players were made; then players close
// the gaps of lost ones.
constexpr char kLostInstalls[] =
    "SELECT count(*), min(install) FROM (SELECT install FROM users UNION SELECT install FROM"
    " globals) WHERE install NOT IN (SELECT id FROM install)";
constexpr char kUnclaimedUsers[] =
    "SELECT count(*) FROM users WHERE install NOT IN (SELECT id FROM install)";
constexpr char kAdoptUsers[] = "UPDATE users SET install = ?1, position = position + ?2"
                               " WHERE install NOT IN (SELECT id FROM install)";
// A global value this installation has already wins over an adopted one.
constexpr char kAdoptGlobals[] =
    "UPDATE OR IGNORE globals SET install = ?1 WHERE install NOT IN (SELECT id FROM install)";
constexpr char kDropClashingGlobals[] =
    "DELETE FROM globals WHERE install NOT IN (SELECT id FROM install)";
constexpr char kRebuildUsers[] =
    "INSERT INTO users(id, install, position) SELECT DISTINCT user, ?1, ?2 + user"
    " FROM uservalues WHERE user NOT IN (SELECT id FROM users)";
constexpr char kCloseGaps[] =
    "CREATE TEMP TABLE ranked AS SELECT id, row_number() OVER"
    " (PARTITION BY install ORDER BY position, id) - 1 AS position FROM users;"
    "UPDATE users SET position = (SELECT position FROM ranked WHERE ranked.id = users.id);"
    "DROP TABLE ranked";
// Places that put adopted players after the installation's own, and remade
// ones after both, before the gaps close.
constexpr int64_t kAdoptedPlaces = int64_t(1) << 32;
constexpr int64_t kRemadePlaces = int64_t(1) << 33;

constexpr char kTableNames[] = "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite\\_%' ESCAPE '\\'";
const std::string kOurTables[] = {"metaglobals", "install", "globals", "users", "uservalues"};

struct TStatementText {
    platform::SqliteStatement TPrefsStatements::*statement;
    const char* sql;
};
// Value statements bind ?1 owner, ?2 key and ?3 value alike, so one view
// type serves globals and players.
const TStatementText kStatements[] = {
    {&TPrefsStatements::selectMeta, "SELECT value FROM metaglobals WHERE key = ?1"},
    {&TPrefsStatements::storeMeta, "INSERT INTO metaglobals(key, value) VALUES(?1, ?2)"
                                   " ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
    {&TPrefsStatements::findInstall, "SELECT id FROM install WHERE key = ?1"},
    // ?2, or an id past every one in use, also past those that rows whose
    // installation was lost still carry: a new installation never takes them.
    {&TPrefsStatements::addInstall,
     "INSERT INTO install(id, key) SELECT coalesce(?2, max(id) + 1), ?1 FROM (SELECT 0 AS id"
     " UNION ALL SELECT id FROM install UNION ALL SELECT install FROM users"
     " UNION ALL SELECT install FROM globals)"},
    {&TPrefsStatements::selectGlobal, "SELECT value FROM globals WHERE install = ?1 AND key = ?2"},
    {&TPrefsStatements::storeGlobal,
     "INSERT INTO globals(install, key, value) VALUES(?1, ?2, ?3)"
     " ON CONFLICT(install, key) DO UPDATE SET value = excluded.value"},
    {&TPrefsStatements::selectUserValue,
     "SELECT value FROM uservalues WHERE user = ?1 AND key = ?2"},
    {&TPrefsStatements::storeUserValue,
     "INSERT INTO uservalues(user, key, value) VALUES(?1, ?2, ?3)"
     " ON CONFLICT(user, key) DO UPDATE SET value = excluded.value"},
    {&TPrefsStatements::countUsers, "SELECT count(*) FROM users WHERE install = ?1"},
    {&TPrefsStatements::findUser, "SELECT id FROM users WHERE install = ?1 AND position = ?2"},
    {&TPrefsStatements::addUser, "INSERT INTO users(install, position) VALUES(?1, ?2)"},
    {&TPrefsStatements::deleteUserValues, "DELETE FROM uservalues WHERE user = ?1"},
    {&TPrefsStatements::deleteUser, "DELETE FROM users WHERE id = ?1"},
    {&TPrefsStatements::shiftUsers,
     "UPDATE users SET position = position - 1 WHERE install = ?1 AND position > ?2"},
};

std::string_view TextOf(const KString& text) {
    return std::string_view(text.CStr(), static_cast<size_t>(text.ByteLength()));
}

// Stored strings carry no NUL; deciphered garbage may hold one early.
KString StringOf(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return KString();
    const char* chars = reinterpret_cast<const char*>(bytes.data());
    return KString(chars, static_cast<int32_t>(strnlen(chars, bytes.size())));
}

KString ReadText(TFile& file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
    bytes.resize(static_cast<size_t>(file.Read(bytes.data(), file.Size())));
    return StringOf(bytes);
}

bool HoldsForeignTables(platform::SqliteDatabase& database) {
    platform::SqliteStatement tables = database.Prepare(kTableNames);
    while (tables.Step() == platform::SqliteStep::Row) {
        const std::string name = tables.ColumnText(0);
        if (std::find(std::begin(kOurTables), std::end(kOurTables), name) == std::end(kOurTables))
            return true;
    }
    return false;
}

std::string AsideName(const std::string& path, int32_t number) {
    return path + kAsideSuffix + std::to_string(number);
}

// The name the file is now kept under, as well as its own where the file
// system takes hard links; empty (`error` says why) when it cannot be kept.
std::string KeepAside(const std::string& path, std::string& error) {
    for (int32_t number = 1; number <= kMaxAsideNames; ++number) {
        const std::string aside = AsideName(path, number);
        switch (platform::SqliteDatabase::KeepAside(path, aside, error)) {
        case platform::SqliteAside::Kept:
            return aside;
        case platform::SqliteAside::Failed:
            return std::string();
        case platform::SqliteAside::NameTaken:
            break;
        }
    }
    error = "every name up to " + AsideName(path, kMaxAsideNames) + " is taken";
    return std::string();
}

// The copy set aside last is the one written last: names are taken again
// once copies are deleted. Empty when there is none.
std::string LastAside(const std::string& path) {
    std::string last;
    std::filesystem::file_time_type lastWritten;
    for (int32_t number = 1; number <= kMaxAsideNames; ++number) {
        const std::string aside = AsideName(path, number);
        std::error_code error;
        const auto written = std::filesystem::last_write_time(aside, error);
        if (error || (!last.empty() && written <= lastWritten)) continue;
        last = aside;
        lastWritten = written;
    }
    return last;
}

bool IsMissingOrEmpty(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? error == std::errc::no_such_file_or_directory : size == 0;
}

// The damaged file as far as it still reads as ours: as it is, with its
// header text put back, or else with a new first page (every table starts on
// the page the schema gives it, so a damaged first page loses only the
// schema). False when a schema that still reads holds another program's tables.
bool OpenSalvageSource(const std::string& path, platform::SqliteDatabase& source) {
    const bool opened = source.OpenDamaged(path) || source.OpenWithHeaderTextPutBack(path);
    if (opened && source.HasSchemaOf(kSchema)) return true;
    if (opened && HoldsForeignTables(source)) return false;
    return source.OpenWithFirstPageOf(path, kSchema);
}

void LogSetAside(const std::string& path, const std::string& reason, const std::string& aside,
                 bool foreign, int64_t kept) {
    if (foreign) {
        WriteLog(KString::Printf("ERROR: %s is not a preferences database (%s); moved it to %s "
                                 "and started a new one",
                                 path.c_str(), reason.c_str(), aside.c_str()));
        return;
    }
    WriteLog(KString::Printf("ERROR: %s is damaged (%s); moved it to %s and started a new one "
                             "with the %lld rows that could still be read",
                             path.c_str(), reason.c_str(), aside.c_str(),
                             static_cast<long long>(kept)));
}
} // namespace

TPrefsStorage::TPrefsStorage(const KString& path, bool autoCommit, TCipher& cipher, bool writeFile)
    : m_autoCommit(autoCommit), m_cipher(cipher) {
    if (!OpenFile(path, writeFile)) OpenInMemory();
    Attach();
}

TPrefsStorage::~TPrefsStorage() {
    if (m_autoCommit) CommitNow();
    // Whatever is left uncommitted is rolled back as the database closes.
    CloseDatabase();
}

KString TPrefsStorage::GetGlobalString(const KString& key, const KString& defaultValue) {
    const auto value = GetValue(GlobalView(), key);
    return value ? StringOf(*value) : defaultValue;
}

int32_t TPrefsStorage::GetGlobalBinary(const KString& key, void* buffer, int32_t capacity) {
    return GetBinary(GlobalView(), key, buffer, capacity);
}

void TPrefsStorage::SetGlobalString(const KString& key, const KString& value) {
    SetValue(GlobalView(), key, value.CStr(), value.ByteLength());
}

void TPrefsStorage::SetGlobalBinary(const KString& key, const void* data, int32_t size) {
    SetValue(GlobalView(), key, data, size);
}

KString TPrefsStorage::GetUserString(int32_t user, const KString& key,
                                     const KString& defaultValue) {
    const auto value = GetValue(ExistingUserView(user), key);
    return value ? StringOf(*value) : defaultValue;
}

int32_t TPrefsStorage::GetUserBinary(int32_t user, const KString& key, void* buffer,
                                     int32_t capacity) {
    return GetBinary(ExistingUserView(user), key, buffer, capacity);
}

void TPrefsStorage::SetUserString(int32_t user, const KString& key, const KString& value) {
    SetValue(GetUserView(user), key, value.CStr(), value.ByteLength());
}

void TPrefsStorage::SetUserBinary(int32_t user, const KString& key, const void* data,
                                  int32_t size) {
    SetValue(GetUserView(user), key, data, size);
}

TPrefsView TPrefsStorage::GetUserView(int32_t user) {
    if (user < 0) return TPrefsView();
    for (int32_t position = GetUserCount(); position <= user; ++position) {
        const bool added = Write(m_statements.addUser, [&](platform::SqliteStatement& add) {
            return add.BindInt(1, m_install) && add.BindInt(2, position);
        });
        if (!added) return TPrefsView();
    }
    return ExistingUserView(user);
}

int32_t TPrefsStorage::GetUserCount() {
    platform::SqliteStatement& count = m_statements.countUsers;
    platform::SqliteStatementRun run(count);
    count.BindInt(1, m_install);
    return count.Step() == platform::SqliteStep::Row ? static_cast<int32_t>(count.ColumnInt(0)) : 0;
}

void TPrefsStorage::DeleteUser(int32_t user) {
    const TPrefsView view = ExistingUserView(user);
    if (!view.IsValid()) return;
    TPrefsStatements& s = m_statements;
    const auto owner = [&](platform::SqliteStatement& statement) {
        return statement.BindInt(1, view.owner);
    };
    const bool done = Write(s.deleteUserValues, owner) && Write(s.deleteUser, owner) &&
                      Write(s.shiftUsers, [&](platform::SqliteStatement& shift) {
                          return shift.BindInt(1, m_install) && shift.BindInt(2, user);
                      });
    if (!done) LogFailure("delete player", KString::Printf("%d", user), s.deleteUser.ErrorText());
}

void TPrefsStorage::Commit() {
    CommitNow();
    // A commit that failed on a lock leaves its transaction open to retry.
    if (!m_database.InTransaction()) m_database.Begin();
}

std::optional<std::vector<uint8_t>> TPrefsStorage::GetValue(const TPrefsView& view,
                                                            const KString& key) {
    if (!view.IsValid()) return std::nullopt;
    platform::SqliteStatementRun run(*view.select);
    view.select->BindInt(1, view.owner);
    view.select->BindText(2, TextOf(key));
    const platform::SqliteStep step = view.select->Step();
    if (step == platform::SqliteStep::Failed) LogFailure("read", key, view.select->ErrorText());
    if (step != platform::SqliteStep::Row) return std::nullopt;
    return Decipher(view.select->ColumnBlob(0));
}

int32_t TPrefsStorage::GetBinary(const TPrefsView& view, const KString& key, void* buffer,
                                 int32_t capacity) {
    const auto value = GetValue(view, key);
    if (!value) return -1;
    const auto size = static_cast<int32_t>(value->size());
    if (!buffer || capacity < size) return size;
    if (size > 0) std::memcpy(buffer, value->data(), value->size());
    return 0;
}

void TPrefsStorage::SetValue(const TPrefsView& view, const KString& key, const void* data,
                             int32_t size) {
    if (!view.IsValid() || size < 0 || (!data && size > 0)) return;
    std::vector<uint8_t> enciphered(static_cast<size_t>(size + kCipherGrowth));
    if (m_cipher.Encrypt(data, size, enciphered.data(), size + kCipherGrowth, false) != 0) return;
    enciphered.resize(static_cast<size_t>(m_cipher.GetLastLength()));
    const bool stored = Write(*view.store, [&](platform::SqliteStatement& store) {
        return store.BindInt(1, view.owner) && store.BindText(2, TextOf(key)) &&
               store.BindBlob(3, enciphered.data(), static_cast<int32_t>(enciphered.size()));
    });
    if (!stored) LogFailure("store", key, view.store->ErrorText());
}

// A file that cannot be read as a database, holds tables of another shape or
// another program, or is damaged, is kept under a new name and a fresh one
// started. A file of ours that cannot be written now is left as it is, its
// values copied into memory for the session; any other failure leaves the
// file alone too.
bool TPrefsStorage::OpenFile(const KString& path, bool writeFile) {
    if (!writeFile) return OpenCopy(path.CStr(), TPrefsKeeping::NoKey);
    if (path.IsEmpty()) {
        WriteLog("ERROR: No user folder for the preferences database; keeping them in memory");
        m_keeping = TPrefsKeeping::Unwritable;
        return false;
    }
    const std::string native = path.CStr();
    if (!LockFile(native)) return OpenCopy(native, TPrefsKeeping::InUse);
    // What a rescue killed before its end left is nothing to read.
    platform::SqliteDatabase::Remove(native + kRescueSuffix);
    if (RescueLastAside(native)) return true;
    std::string error;
    const TFileCheck check = OpenAndCheck(native, error);
    if (check == TFileCheck::Usable) return true;
    if (check == TFileCheck::Unwritable) return KeepInMemory(error);
    CloseDatabase();
    if (check != TFileCheck::Unusable && SetAside(native, check, error)) return true;
    WriteLog(KString::Printf("ERROR: Cannot open the preferences database %s (%s); keeping "
                             "them in memory",
                             native.c_str(), error.c_str()));
    CloseDatabase();
    m_keeping = TPrefsKeeping::Unwritable;
    return false;
}

// One writer per file: the lock beside it lives as long as this storage, and
// the system drops it when the process dies. False when another copy holds it.
bool TPrefsStorage::LockFile(const std::string& path) {
    platform::LockClaim claim = platform::FileLock::Acquire(path + kLockSuffix);
    m_lock = std::move(claim.lock);
    if (!claim.error.empty())
        WriteLog(KString::Printf("ERROR: Preferences database: %s; opening it unguarded",
                                 claim.error.c_str()));
    return !claim.heldByAnother;
}

// Another copy of the game writes the file, or this one must not: it takes a
// copy of the file and keeps its own changes in memory, so that the file has
// one writer and only the right key writes into it.
bool TPrefsStorage::OpenCopy(const std::string& path, TPrefsKeeping keeping) {
    m_path = path;
    m_keeping = keeping;
    WriteLog(KString::Printf(keeping == TPrefsKeeping::InUse
                                 ? "ERROR: The preferences database %s is in use by another copy "
                                   "of the game; keeping this session's values in memory"
                                 : "ERROR: Without an encryption key the preferences database %s "
                                   "is only read; keeping this session's values in memory",
                             path.c_str()));
    // A path that cannot be looked at (a folder closed to the player, a loop
    // of links) is one that cannot be read.
    std::error_code lookError;
    const bool exists = std::filesystem::exists(path, lookError);
    m_inMemory =
        exists && m_database.OpenReadOnly(path) && m_database.CopyIntoMemory() && PrepareSchema();
    if (lookError || (exists && !m_inMemory))
        WriteLog(KString::Printf("ERROR: Cannot read the preferences database %s (%s); this "
                                 "session starts without its values",
                                 path.c_str(),
                                 lookError ? lookError.message().c_str()
                                           : m_database.LastErrorText().c_str()));
    if (!m_inMemory) CloseDatabase();
    return m_inMemory;
}

TPrefsStorage::TFileCheck TPrefsStorage::OpenAndCheck(const std::string& path, std::string& error) {
    m_path = path;
    const bool opened = m_database.Open(path);
    error = m_database.LastErrorText();
    // A file of the library's own that does not open (cut short, say) is damaged, not foreign.
    if (!opened && m_database.LastStatus() == platform::SqliteStatus::NotADatabase)
        return platform::SqliteDatabase::HasHeader(path) ? TFileCheck::Damaged
                                                         : TFileCheck::NoDatabase;
    if (!opened) return TFileCheck::Unusable;
    if (HoldsForeignTables(m_database)) {
        error = "it holds tables of another program";
        return TFileCheck::Foreign;
    }
    // A check that cannot run now (another program holds the file) is no damage.
    if (!m_database.CheckIntegrity()) {
        error = m_database.LastErrorText();
        return m_database.LastStatus() == platform::SqliteStatus::NotADatabase
                   ? TFileCheck::Damaged
                   : TFileCheck::Unusable;
    }
    if (PrepareSchema()) return TFileCheck::Usable;
    error = m_database.LastErrorText();
    // The tables are ours or missing: only statements that do not fit them
    // tell of another shape.
    switch (m_database.LastStatus()) {
    case platform::SqliteStatus::CannotWrite:
        return TFileCheck::Unwritable;
    case platform::SqliteStatus::Failed:
        return TFileCheck::Foreign;
    default:
        return TFileCheck::Unusable;
    }
}

// Once: a memory database holding everything the file held, this session's
// changes included, so that what is written now reads back until the end.
bool TPrefsStorage::KeepInMemory(const std::string& error) {
    if (m_inMemory) return false;
    m_statements = TPrefsStatements();
    if (!m_database.CopyIntoMemory() || !PrepareSchema()) {
        CloseDatabase();
        return false;
    }
    m_inMemory = true;
    m_keeping = TPrefsKeeping::Unwritable;
    WriteLog(KString::Printf("ERROR: Cannot write the preferences database %s (%s); keeping "
                             "this session's values in memory",
                             m_path.c_str(), error.c_str()));
    return true;
}

bool TPrefsStorage::Write(platform::SqliteStatement& statement,
                          const std::function<bool(platform::SqliteStatement&)>& bind) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        platform::SqliteStatementRun run(statement);
        if (bind(statement) && Run(statement)) return true;
        if (statement.Status() != platform::SqliteStatus::CannotWrite ||
            !KeepInMemory(statement.ErrorText()))
            return false;
    }
    return false;
}

// A file missing or empty beside a copy set aside, as a kill in the middle of
// a rescue by an earlier version leaves them, is made again from the copy set
// aside last.
bool TPrefsStorage::RescueLastAside(const std::string& path) {
    const std::string aside = IsMissingOrEmpty(path) ? LastAside(path) : std::string();
    if (aside.empty()) return false;
    std::string error;
    const int64_t kept = Rescue(path, aside, error);
    if (kept >= 0) {
        WriteLog(KString::Printf("ERROR: %s is missing or empty; started a new one with the %lld "
                                 "rows that could still be read from %s, set aside last",
                                 path.c_str(), static_cast<long long>(kept), aside.c_str()));
        return true;
    }
    const int64_t held = RescueIntoMemory(aside);
    if (held < 0) return false;
    WriteLog(KString::Printf("ERROR: %s is missing or empty and cannot be made again (%s); "
                             "keeping the %lld rows that could still be read from %s in memory "
                             "for this session",
                             path.c_str(), error.c_str(), static_cast<long long>(held),
                             aside.c_str()));
    return true;
}

// The file is kept under a new name and a new one, with every row of ours
// that can still be read from it, takes its place; one line tells what was
// wrong, where the file went and how many rows came across. A file that is no
// database is ours when rows of ours still read from it. When no new file
// opens, `error` says why.
bool TPrefsStorage::SetAside(const std::string& path, TFileCheck check, std::string& error) {
    const std::string reason = error;
    const std::string aside = KeepAside(path, error);
    const std::string source = check == TFileCheck::Foreign ? std::string() : aside;
    const int64_t kept = aside.empty() ? -1 : Rescue(path, source, error);
    if (kept < 0) return HoldInMemory(path, aside.empty() ? path : aside, check, reason, error);
    const bool foreign =
        check == TFileCheck::Foreign || (check == TFileCheck::NoDatabase && kept == 0);
    LogSetAside(path, reason, aside, foreign, kept);
    return true;
}

// A file that cannot be replaced stays as it is, and what can still be read
// of it lives in memory for the session, as for a file that cannot be
// written. False for a file that is not ours.
bool TPrefsStorage::HoldInMemory(const std::string& path, const std::string& source,
                                 TFileCheck check, const std::string& reason,
                                 const std::string& error) {
    if (check == TFileCheck::Foreign) return false;
    const int64_t kept = RescueIntoMemory(source);
    if (kept < 0 || (kept == 0 && check == TFileCheck::NoDatabase)) return false;
    WriteLog(KString::Printf("ERROR: %s is damaged (%s) and cannot be replaced (%s); keeping the "
                             "%lld rows that could still be read in memory for this session",
                             path.c_str(), reason.c_str(), error.c_str(),
                             static_cast<long long>(kept)));
    return true;
}

// Builds a new file beside the database with the rows of ours that `source`
// still gives (none without one), committed whatever the session commits,
// and puts it in the database's place in one rename: a kill before leaves the
// file that was there, a kill after the new one. The rows kept; -1 when no
// new file takes the place (`error` says why).
int64_t TPrefsStorage::Rescue(const std::string& path, const std::string& source,
                              std::string& error) {
    const std::string rescue = path + kRescueSuffix;
    CloseDatabase();
    platform::SqliteDatabase::Remove(rescue);
    const bool made = m_database.Open(rescue) && PrepareSchema();
    const int64_t kept = made && !source.empty() ? Salvage(source) : 0;
    const bool committed = made && m_database.Commit();
    if (!committed) error = m_database.LastErrorText();
    CloseDatabase();
    if (committed && platform::SqliteDatabase::PutInPlace(rescue, path, error) &&
        OpenAndCheck(path, error) == TFileCheck::Usable)
        return kept;
    CloseDatabase();
    platform::SqliteDatabase::Remove(rescue);
    return -1;
}

// The session goes on in memory with the rows of ours that `source` still
// gives; -1 when no memory database opens.
int64_t TPrefsStorage::RescueIntoMemory(const std::string& source) {
    CloseDatabase();
    OpenInMemory();
    if (!m_database.IsOpen()) return -1;
    m_inMemory = true;
    m_keeping = TPrefsKeeping::Unwritable;
    return Salvage(source);
}

// Every row of ours that the damaged file still gives comes into the open
// database. The rows kept.
int64_t TPrefsStorage::Salvage(const std::string& source) {
    platform::SqliteDatabase damaged;
    if (!OpenSalvageSource(source, damaged)) return 0;
    int64_t copied = 0;
    for (const std::string& table : kOurTables)
        copied += m_database.CopyReadableRows(damaged, table);
    return copied - KeepOrphans();
}

// Gives rows whose owner was lost an owner again (see kLostInstalls and the
// statements after it); the number of rows that could not be kept.
int64_t TPrefsStorage::KeepOrphans() {
    int64_t lostCount = 0, lostId = 0;
    {
        platform::SqliteStatement lost = m_database.Prepare(kLostInstalls);
        if (lost.Step() == platform::SqliteStep::Row) lostCount = lost.ColumnInt(0);
        if (lostCount == 1) lostId = lost.ColumnInt(1);
    }
    const KString installKey = GetInstallKey();
    int64_t install = FindInstall(installKey);
    if (install < 0) install = AddInstall(installKey, lostId);
    int64_t dropped = 0;
    if (lostCount > 1)
        LeaveUnclaimed(lostCount);
    else if (install >= 0)
        dropped = AdoptOrphans(install);
    if (install >= 0) RunForInstall(kRebuildUsers, install, kRemadePlaces);
    m_database.Exec(kCloseGaps);
    return dropped;
}

// The players and global values of the one installation whose row was lost
// become this one's; the number of its global values dropped for clashing
// with this one's own.
int64_t TPrefsStorage::AdoptOrphans(int64_t install) {
    const bool adopted = RunForInstall(kAdoptUsers, install, kAdoptedPlaces) &&
                         RunForInstall(kAdoptGlobals, install, 0) &&
                         m_database.Exec(kDropClashingGlobals);
    return adopted ? m_database.Changes() : 0;
}

// Which of the installations whose rows were lost is this one cannot be told:
// their players and values stay as they are, for none of them.
void TPrefsStorage::LeaveUnclaimed(int64_t installs) {
    platform::SqliteStatement users = m_database.Prepare(kUnclaimedUsers);
    const int64_t players = users.Step() == platform::SqliteStep::Row ? users.ColumnInt(0) : 0;
    WriteLog(KString::Printf("ERROR: Preferences database: the rows of %lld installations were "
                             "lost and none can be told to be this one; their %lld players are "
                             "left unclaimed",
                             static_cast<long long>(installs), static_cast<long long>(players)));
}

// Runs `sql` with ?1 the installation and ?2 `place`, when not 0.
bool TPrefsStorage::RunForInstall(const char* sql, int64_t install, int64_t place) {
    platform::SqliteStatement statement = m_database.Prepare(sql);
    return statement.BindInt(1, install) && (place == 0 || statement.BindInt(2, place)) &&
           Run(statement);
}

// The installation's row, under `id` when given (the one its players and
// values were kept with when its own row was lost), else under a new one; -1
// when it cannot be added.
int64_t TPrefsStorage::AddInstall(const KString& installKey, int64_t id) {
    platform::SqliteStatement& add = m_statements.addInstall;
    platform::SqliteStatementRun run(add);
    if (!add.BindText(1, TextOf(installKey)) || (id > 0 && !add.BindInt(2, id)) || !Run(add))
        return -1;
    return m_database.LastInsertId();
}

void TPrefsStorage::OpenInMemory() {
    if (!m_database.OpenInMemory() || !PrepareSchema()) CloseDatabase();
}

// The first transaction begins here and spans the schema, so that without
// auto-commit even a new file stays untouched.
bool TPrefsStorage::PrepareSchema() {
    if (!m_database.Begin() || !m_database.Exec(kSchema)) return false;
    for (const TStatementText& text : kStatements) {
        m_statements.*text.statement = m_database.Prepare(text.sql);
        if (!(m_statements.*text.statement).IsValid()) return false;
    }
    return true;
}

void TPrefsStorage::CloseDatabase() {
    m_statements = TPrefsStatements();
    m_database.Close();
}

void TPrefsStorage::Attach() {
    const KString installKey = GetInstallKey();
    SetLastKey(installKey);
    m_install = FindInstall(installKey);
    if (m_install >= 0) return;
    const bool added = Write(m_statements.addInstall, [&](platform::SqliteStatement& add) {
        return add.BindText(1, TextOf(installKey));
    });
    if (!added) {
        LogFailure("add the installation", KString(), m_statements.addInstall.ErrorText());
        return;
    }
    m_install = m_database.LastInsertId();
    if (m_autoCommit) Commit();
}

// The identifier of this installation: "install.txt" when present (empty: the
// key used last time), else the setting "installkey"; enciphered as text.
KString TPrefsStorage::GetInstallKey() {
    TFile file;
    if (file.Open(kInstallFile, kFileRead)) {
        KString text = ReadText(file);
        if (text.IsEmpty()) return GetLastKey().value_or(KString(kUnknownInstall));
        return m_cipher.EncryptString(text.ToLower());
    }
    KString identifier = GetSetting(SettingKeys::InstallKey);
    if (identifier.IsEmpty()) identifier = kUnknownInstall;
    return m_cipher.EncryptString(identifier.ToLower());
}

std::optional<KString> TPrefsStorage::GetLastKey() {
    platform::SqliteStatement& select = m_statements.selectMeta;
    platform::SqliteStatementRun run(select);
    select.BindText(1, kLastKey);
    if (select.Step() != platform::SqliteStep::Row) return std::nullopt;
    return StringOf(select.ColumnBlob(0));
}

// Stored with its NUL and not enciphered again: the key is cipher text already.
void TPrefsStorage::SetLastKey(const KString& installKey) {
    const bool stored = Write(m_statements.storeMeta, [&](platform::SqliteStatement& store) {
        return store.BindText(1, kLastKey) &&
               store.BindBlob(2, installKey.CStr(), installKey.ByteLength() + 1);
    });
    if (!stored) LogFailure("store", KString(kLastKey), m_statements.storeMeta.ErrorText());
}

int64_t TPrefsStorage::FindInstall(const KString& installKey) {
    platform::SqliteStatement& find = m_statements.findInstall;
    platform::SqliteStatementRun run(find);
    find.BindText(1, TextOf(installKey));
    return find.Step() == platform::SqliteStep::Row ? find.ColumnInt(0) : -1;
}

TPrefsView TPrefsStorage::GlobalView() {
    return TPrefsView{&m_statements.selectGlobal, &m_statements.storeGlobal, m_install};
}

TPrefsView TPrefsStorage::ExistingUserView(int32_t user) {
    if (user < 0) return TPrefsView();
    platform::SqliteStatement& find = m_statements.findUser;
    platform::SqliteStatementRun run(find);
    find.BindInt(1, m_install);
    find.BindInt(2, user);
    if (find.Step() != platform::SqliteStep::Row) return TPrefsView();
    return TPrefsView{&m_statements.selectUserValue, &m_statements.storeUserValue,
                      find.ColumnInt(0)};
}

std::vector<uint8_t> TPrefsStorage::Decipher(const std::vector<uint8_t>& enciphered) {
    const auto size = static_cast<int32_t>(enciphered.size());
    const int32_t needed = m_cipher.Decrypt(enciphered.data(), size, nullptr, 0, false);
    if (needed <= 0) return {};
    std::vector<uint8_t> plain(static_cast<size_t>(needed));
    if (m_cipher.Decrypt(enciphered.data(), size, plain.data(), needed, false) != 0) return {};
    return plain;
}

// A commit that cannot be written now leaves the session's values in memory.
// Any other failure is told once: the same cause fails every later commit too.
void TPrefsStorage::CommitNow() {
    if (!m_database.IsOpen() || m_database.Commit()) return;
    const std::string error = m_database.LastErrorText();
    if (m_database.LastStatus() == platform::SqliteStatus::CannotWrite && KeepInMemory(error))
        return;
    if (!m_commitFailureTold) LogFailure("commit", KString(), error);
    m_commitFailureTold = true;
}

bool TPrefsStorage::Run(platform::SqliteStatement& statement) {
    return statement.Step() != platform::SqliteStep::Failed;
}

// Keys are stored in clear, so they may be named; values never are.
void TPrefsStorage::LogFailure(const char* action, const KString& key, const std::string& error) {
    const KString subject = key.IsEmpty() ? KString() : KString(" \"") + key + KString("\"");
    WriteLog(KString::Printf("ERROR: Preferences database: cannot %s%s: %s", action, subject.CStr(),
                             error.c_str()));
}

} // namespace KS50
