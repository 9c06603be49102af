#include "platform/os/sqlitedatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>

#include "platform/os/errortext.h"

namespace platform {

namespace {
// Long enough to ride out another process's commit, short enough not to
// freeze a frame loop for long.
constexpr int kBusyTimeoutMs = 1000;
constexpr char kJournalSuffix[] = "-journal";
constexpr mode_t kPrivateFile = 0600;
// One problem is enough to know the file is damaged.
constexpr char kIntegrityCheck[] = "PRAGMA integrity_check(1)";
constexpr char kIntact[] = "ok";
constexpr char kIntegrityHeading[] = "*** in database main ***\n";
// What every database file begins with, its terminating NUL included.
constexpr char kHeader[] = "SQLite format 3";
// Where the header keeps the page size (big-endian, 1 standing for 65536)
// and the number of pages, and the page sizes a database can have.
constexpr size_t kPageSizeAt = 16;
constexpr size_t kPageCountAt = 28;
constexpr uint32_t kPageSizeOf65536 = 1;
constexpr uint32_t kMinPageSize = 512;
constexpr uint32_t kMaxPageSize = 65536;
// A damaged file is repaired in a copy in memory; larger files are not.
constexpr std::streamoff kMaxRepairedBytes = std::streamoff(64) << 20;
constexpr char kSchemaRows[] =
    "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_schema ORDER BY name";
// Row ids the library gives start here; rows are probed from it up to the
// largest id seen, unless that is further than this (a garbage id).
constexpr int64_t kFirstRowId = 1;
constexpr int64_t kMaxProbedIds = 1 << 16;
// With it the library reads a file cut short up to its end instead of
// refusing it whole; only a damaged file's read-only copy is opened so.
constexpr char kReadToTheEnd[] = "PRAGMA writable_schema = ON";

// Reading the schema reads the file header, which a foreign file fails. With
// spilling off, pages changed by a transaction stay in memory until it commits.
constexpr char kOpenCheck[] = "SELECT count(*) FROM sqlite_schema; PRAGMA cache_spill = OFF";

SqliteStatus StatusOf(int result) {
    switch (result & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return SqliteStatus::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SqliteStatus::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return SqliteStatus::NotADatabase;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return SqliteStatus::CannotWrite;
    default:
        return SqliteStatus::Failed;
    }
}

// The library creates files readable by all; the player's data is theirs
// alone. An existing file is left as it is, so no other open is disturbed.
void CreatePrivately(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
    if (fd >= 0) close(fd);
}

// The check's report on one line, without the heading that names the schema.
std::string OneLine(std::string report) {
    if (report.rfind(kIntegrityHeading, 0) == 0) report.erase(0, sizeof kIntegrityHeading - 1);
    for (size_t end = report.find('\n'); end != std::string::npos; end = report.find('\n', end))
        report.replace(end, 1, "; ");
    return report;
}

using StatementOwner = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

StatementOwner PrepareRaw(sqlite3* database, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr);
    return StatementOwner(statement);
}

// A name as SQL text: in double quotes, its own quotes doubled, so that a
// name read from a damaged file can never become part of the statement.
std::string QuotedName(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

// "INSERT OR IGNORE INTO table VALUES(?1, ?2 ...)" with one parameter per column.
std::string InsertOf(const std::string& table, int columns) {
    std::string sql = "INSERT OR IGNORE INTO " + table + " VALUES(";
    for (int column = 1; column <= columns; ++column)
        sql += (column > 1 ? ", ?" : "?") + std::to_string(column);
    return sql + ")";
}

// The ids a statement gives in its first column, until it ends or fails.
void CollectIds(sqlite3_stmt* statement, std::set<int64_t>& ids) {
    if (!statement) return;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ids.insert(sqlite3_column_int64(statement, 0));
}

// The table's indexes as the file's schema names them; none when it cannot be read.
std::vector<std::string> IndexesOf(sqlite3* database, const std::string& table) {
    const StatementOwner names = PrepareRaw(
        database, "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1");
    std::vector<std::string> indexes;
    if (!names) return indexes;
    sqlite3_bind_text(names.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(names.get()) == SQLITE_ROW)
        if (const unsigned char* name = sqlite3_column_text(names.get(), 0))
            indexes.emplace_back(reinterpret_cast<const char*>(name));
    return indexes;
}

// Every id that a scan can still list: the table from either end (each scan
// stops at the first damaged page it meets) and each of its indexes.
std::set<int64_t> ListedIds(sqlite3* database, const std::string& table,
                            const std::vector<std::string>& indexes) {
    std::set<int64_t> ids;
    for (const char* order : {"", " ORDER BY rowid DESC"})
        CollectIds(
            PrepareRaw(database, "SELECT rowid FROM " + table + " NOT INDEXED" + order).get(), ids);
    for (const std::string& index : indexes)
        CollectIds(
            PrepareRaw(database, "SELECT rowid FROM " + table + " INDEXED BY " + QuotedName(index))
                .get(),
            ids);
    return ids;
}

// The listed ids and, up to the largest of them, every id between: a row
// behind a damaged page is still found by its id.
std::vector<int64_t> IdsToRead(const std::set<int64_t>& listed) {
    std::vector<int64_t> ids(listed.begin(), listed.end());
    if (listed.empty() || *listed.rbegin() - kFirstRowId >= kMaxProbedIds) return ids;
    for (int64_t id = kFirstRowId; id <= *listed.rbegin(); ++id)
        if (!listed.count(id)) ids.push_back(id);
    return ids;
}

// Binds the columns of `from`, starting at `first`, to the insert and runs it.
bool InsertRow(sqlite3* to, sqlite3_stmt* insert, sqlite3_stmt* from, int first, int columns) {
    for (int column = 0; column < columns; ++column)
        sqlite3_bind_value(insert, column + 1, sqlite3_column_value(from, first + column));
    const bool added = sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(to) > 0;
    sqlite3_reset(insert);
    return added;
}

// File systems that take no rename flags (FUSE ones, such as exFAT's) refuse
// the call with EINVAL; the new name is then looked at before a plain rename.
// The folder is the player's own, and its lock keeps other copies of the game
// from the database meanwhile.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    struct stat status;
    if (lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && rename(from.c_str(), to.c_str()) == 0;
}

// What link() says on file systems without hard links (vfat, exFAT, some
// network and FUSE file systems).
bool TakesNoLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// How a database file came to have the name it is kept aside under.
enum class NewName { Linked, Moved, AlreadyLinked };

// False when the file cannot be given back its own name.
bool UndoNewName(NewName how, const std::string& path, const std::string& newPath) {
    if (how == NewName::Moved) return RenameWithoutReplacing(newPath, path);
    if (how == NewName::Linked) unlink(newPath.c_str());
    return true;
}

// Both names lead to one file (not following a symbolic link, as a hard link does not).
bool SameFile(const std::string& one, const std::string& other) {
    struct stat first, second;
    return lstat(one.c_str(), &first) == 0 && lstat(other.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The whole file, when it can be read and is not too large to repair.
std::optional<std::string> ReadBounded(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? std::streamoff(file.tellg()) : -1;
    if (size < 0 || size > kMaxRepairedBytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!file.seekg(0) || !file.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// The page size the header gives; 0 when no database can have it.
uint32_t PageSizeOf(const std::string& bytes) {
    if (bytes.size() < kPageSizeAt + 2) return 0;
    uint32_t size = uint32_t(uint8_t(bytes[kPageSizeAt])) << 8 | uint8_t(bytes[kPageSizeAt + 1]);
    if (size == kPageSizeOf65536) size = kMaxPageSize;
    const bool powerOfTwo = (size & (size - 1)) == 0;
    return powerOfTwo && size >= kMinPageSize && size <= kMaxPageSize ? size : 0;
}

void PutBigEndian32(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// The first page of a new database made by `schema`, with the page size when
// one is given, else the library's own; empty when it cannot be made.
std::string NewFirstPage(const char* schema, uint32_t pageSize) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    const std::unique_ptr<sqlite3, SqliteCloser> database(raw);
    const std::string size = "PRAGMA page_size = " + std::to_string(pageSize);
    if (!raw ||
        (pageSize > 0 && sqlite3_exec(raw, size.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) ||
        sqlite3_exec(raw, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::string();
    sqlite3_int64 length = 0;
    unsigned char* data = sqlite3_serialize(raw, "main", &length, 0);
    std::string bytes(reinterpret_cast<const char*>(data), data ? size_t(length) : 0);
    sqlite3_free(data);
    const uint32_t made = PageSizeOf(bytes);
    return made > 0 && bytes.size() >= made ? bytes.substr(0, made) : std::string();
}

// A memory database holding `bytes`, the library's own allocation, which it
// takes over and frees, also when it refuses them; none (no allocation) for an
// empty database. Null, with the library's result code, when it cannot open.
std::unique_ptr<sqlite3, SqliteCloser>
MemoryDatabaseHolding(unsigned char* bytes, sqlite3_int64 size, unsigned int flags, int& result) {
    sqlite3* raw = nullptr;
    result = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> memory(raw);
    if (result != SQLITE_OK)
        sqlite3_free(bytes);
    else if (bytes)
        result = sqlite3_deserialize(raw, "main", bytes, size, size,
                                     SQLITE_DESERIALIZE_FREEONCLOSE | flags);
    if (result != SQLITE_OK) memory.reset();
    return memory;
}

// Every column of every entry of the schema; nothing when it cannot be read whole.
std::optional<std::vector<std::string>> SchemaRows(sqlite3* database) {
    const StatementOwner rows = PrepareRaw(database, kSchemaRows);
    if (!rows) return std::nullopt;
    std::vector<std::string> columns;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(rows.get())) == SQLITE_ROW)
        for (int column = 0; column < sqlite3_column_count(rows.get()); ++column) {
            const unsigned char* text = sqlite3_column_text(rows.get(), column);
            columns.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    if (result != SQLITE_DONE) return std::nullopt;
    return columns;
}
} // namespace

void SqliteCloser::operator()(sqlite3* database) const {
    // The _v2 form also closes cleanly when a statement outlives its database.
    sqlite3_close_v2(database);
}

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

bool SqliteStatement::BindInt(int index, int64_t value) {
    return m_statement && sqlite3_bind_int64(m_statement.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::BindText(int index, std::string_view text) {
    // A null pointer would bind SQL NULL rather than an empty text.
    const char* data = text.data() ? text.data() : "";
    return m_statement &&
           sqlite3_bind_text(m_statement.get(), index, data, static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::BindBlob(int index, const void* data, int32_t size) {
    if (!m_statement || size < 0) return false;
    if (size == 0 || !data) return sqlite3_bind_zeroblob(m_statement.get(), index, 0) == SQLITE_OK;
    return sqlite3_bind_blob(m_statement.get(), index, data, size, SQLITE_TRANSIENT) == SQLITE_OK;
}

SqliteStep SqliteStatement::Step() {
    m_status = SqliteStatus::Failed;
    if (!m_statement) return SqliteStep::Failed;
    const int result = sqlite3_step(m_statement.get());
    m_status = StatusOf(result);
    if (result == SQLITE_ROW) return SqliteStep::Row;
    return result == SQLITE_DONE ? SqliteStep::Done : SqliteStep::Failed;
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return m_statement ? sqlite3_column_int64(m_statement.get(), column) : 0;
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!m_statement) return std::string();
    const unsigned char* text = sqlite3_column_text(m_statement.get(), column);
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                : std::string();
}

std::vector<uint8_t> SqliteStatement::ColumnBlob(int column) const {
    if (!m_statement) return {};
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(m_statement.get(), column));
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

void SqliteStatement::Reset() {
    if (!m_statement) return;
    sqlite3_reset(m_statement.get());
    sqlite3_clear_bindings(m_statement.get());
}

std::string SqliteStatement::ErrorText() const {
    return m_statement ? sqlite3_errmsg(sqlite3_db_handle(m_statement.get())) : "no statement";
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

bool SqliteDatabase::Open(const std::string& path) {
    CreatePrivately(path);
    return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SqliteDatabase::OpenReadOnly(const std::string& path) {
    return OpenWith(path, SQLITE_OPEN_READONLY);
}

bool SqliteDatabase::OpenDamaged(const std::string& path) {
    Close();
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    m_database.reset(database);
    if (Record(result) && Exec(kReadToTheEnd) && Exec(kOpenCheck)) return true;
    Close();
    return false;
}

bool SqliteDatabase::OpenWithHeaderTextPutBack(const std::string& path) {
    Close();
    std::optional<std::string> bytes = ReadBounded(path);
    if (!bytes || bytes->size() < sizeof kHeader ||
        bytes->compare(0, sizeof kHeader, kHeader, sizeof kHeader) == 0)
        return false;
    bytes->replace(0, sizeof kHeader, kHeader, sizeof kHeader);
    return OpenCopyOf(*bytes);
}

// The header's page count is the file's, in whole pages, so that the library
// reads every page there is.
bool SqliteDatabase::OpenWithFirstPageOf(const std::string& path, const char* schema) {
    Close();
    std::optional<std::string> bytes = ReadBounded(path);
    if (!bytes) return false;
    const std::string firstPage = NewFirstPage(schema, PageSizeOf(*bytes));
    if (firstPage.empty()) return false;
    const size_t pageSize = firstPage.size();
    const size_t pages = std::max<size_t>(1, (bytes->size() + pageSize - 1) / pageSize);
    bytes->resize(pages * pageSize);
    bytes->replace(0, pageSize, firstPage);
    PutBigEndian32(*bytes, kPageCountAt, static_cast<uint32_t>(pages));
    return OpenCopyOf(*bytes);
}

bool SqliteDatabase::HasHeader(const std::string& path) {
    char header[sizeof kHeader] = {};
    std::ifstream file(path, std::ios::binary);
    return file.read(header, sizeof header) && std::memcmp(header, kHeader, sizeof header) == 0;
}

bool SqliteDatabase::OpenInMemory() {
    return OpenWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}

void SqliteDatabase::Close() {
    m_database.reset();
}

bool SqliteDatabase::CopyIntoMemory() {
    if (!m_database) return false;
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(m_database.get(), "main", &size, 0);
    if (!bytes && size > 0) return false;
    int result = SQLITE_OK;
    std::unique_ptr<sqlite3, SqliteCloser> memory =
        MemoryDatabaseHolding(bytes, size, SQLITE_DESERIALIZE_RESIZEABLE, result);
    if (!memory) return false;
    m_database = std::move(memory);
    m_status = SqliteStatus::Ok;
    return true;
}

bool SqliteDatabase::HasSchemaOf(const char* schema) {
    SqliteDatabase made;
    if (!m_database || !made.OpenInMemory() || !made.Exec(schema)) return false;
    const auto own = SchemaRows(m_database.get());
    return own && own == SchemaRows(made.m_database.get());
}

bool SqliteDatabase::CheckIntegrity() {
    if (!m_database) return false;
    SqliteStatement check = Prepare(kIntegrityCheck);
    if (!check.IsValid()) return false;
    const SqliteStep step = check.Step();
    if (step == SqliteStep::Row && check.ColumnText(0) == kIntact) return true;
    const bool reported = step == SqliteStep::Row;
    m_status = reported ? SqliteStatus::NotADatabase : check.Status();
    m_errorText = reported ? OneLine(check.ColumnText(0)) : check.ErrorText();
    return false;
}

// Row by row, so that one unreadable row (a damaged overflow page) costs only
// itself. Rows are looked for by every id a scan lists and every id up to the
// largest; a row whose table page is damaged may still be whole in an index
// that holds every column.
int64_t SqliteDatabase::CopyReadableRows(SqliteDatabase& source, const std::string& table) {
    if (!m_database || !source.m_database) return 0;
    sqlite3* from = source.m_database.get();
    const std::string name = QuotedName(table);
    const StatementOwner row = PrepareRaw(from, "SELECT * FROM " + name + " WHERE rowid = ?1");
    if (!row) return 0;
    const int columns = sqlite3_column_count(row.get());
    const StatementOwner insert = PrepareRaw(m_database.get(), InsertOf(name, columns));
    if (!insert) return 0;
    const std::vector<std::string> indexes = IndexesOf(from, table);
    const std::set<int64_t> listed = ListedIds(from, name, indexes);
    std::set<int64_t> unread;
    int64_t copied = 0;
    for (const int64_t id : IdsToRead(listed)) {
        sqlite3_bind_int64(row.get(), 1, id);
        if (sqlite3_step(row.get()) == SQLITE_ROW)
            copied += InsertRow(m_database.get(), insert.get(), row.get(), 0, columns);
        else if (listed.count(id))
            unread.insert(id);
        sqlite3_reset(row.get());
    }
    for (const std::string& index : indexes) {
        if (unread.empty()) break;
        const StatementOwner rows =
            PrepareRaw(from, "SELECT rowid, * FROM " + name + " INDEXED BY " + QuotedName(index));
        while (rows && sqlite3_step(rows.get()) == SQLITE_ROW)
            if (unread.erase(sqlite3_column_int64(rows.get(), 0)))
                copied += InsertRow(m_database.get(), insert.get(), rows.get(), 1, columns);
    }
    return copied;
}

bool SqliteDatabase::Exec(const char* sql) {
    if (!m_database) return false;
    return Record(sqlite3_exec(m_database.get(), sql, nullptr, nullptr, nullptr));
}

SqliteStatement SqliteDatabase::Prepare(const char* sql) {
    if (!m_database) return SqliteStatement();
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v3(m_database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT,
                                          &statement, nullptr);
    SqliteStatement owner(statement);
    return Record(result) ? std::move(owner) : SqliteStatement();
}

bool SqliteDatabase::Begin() {
    return Exec("BEGIN");
}

bool SqliteDatabase::Commit() {
    return Exec("COMMIT");
}

bool SqliteDatabase::Rollback() {
    return Exec("ROLLBACK");
}

bool SqliteDatabase::InTransaction() const {
    return m_database && !sqlite3_get_autocommit(m_database.get());
}

int64_t SqliteDatabase::LastInsertId() const {
    return m_database ? sqlite3_last_insert_rowid(m_database.get()) : 0;
}

int64_t SqliteDatabase::Changes() const {
    return m_database ? sqlite3_changes64(m_database.get()) : 0;
}

// A link first, so that the file is never without a name; where the file
// system takes no hard links, a rename that replaces nothing, as a kill before
// the new file takes the place is made good at the next start. The journal
// follows, or a kill would leave it beside whatever takes the file's place.
SqliteAside SqliteDatabase::KeepAside(const std::string& path, const std::string& newPath,
                                      std::string& error) {
    NewName how = NewName::Linked;
    if (link(path.c_str(), newPath.c_str()) != 0) {
        const int linkError = errno;
        if (linkError == EEXIST) {
            if (!SameFile(path, newPath)) return SqliteAside::NameTaken;
            how = NewName::AlreadyLinked;
        } else if (!TakesNoLinks(linkError)) {
            error = "cannot link " + path + " to " + newPath + ": " + ErrorText(linkError);
            return SqliteAside::Failed;
        } else if (RenameWithoutReplacing(path, newPath)) {
            how = NewName::Moved;
        } else if (errno == EEXIST) {
            return SqliteAside::NameTaken;
        } else {
            error = "cannot move " + path + " to " + newPath + ": " + ErrorText(errno);
            return SqliteAside::Failed;
        }
    }
    const std::string journal = path + kJournalSuffix;
    if (access(journal.c_str(), F_OK) != 0 ||
        RenameWithoutReplacing(journal, newPath + kJournalSuffix))
        return SqliteAside::Kept;
    const int journalError = errno;
    if (!UndoNewName(how, path, newPath)) {
        error = "cannot move " + journal + " (" + ErrorText(journalError) + "), nor " + newPath +
                " back: " + ErrorText(errno);
        return SqliteAside::Failed;
    }
    if (journalError == EEXIST) return SqliteAside::NameTaken;
    error = "cannot move " + journal + ": " + ErrorText(journalError);
    return SqliteAside::Failed;
}

bool SqliteDatabase::PutInPlace(const std::string& from, const std::string& to,
                                std::string& error) {
    const std::string journal = to + kJournalSuffix;
    if (unlink(journal.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove " + journal + ": " + ErrorText(errno);
        return false;
    }
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    error = "cannot rename " + from + " to " + to + ": " + ErrorText(errno);
    return false;
}

void SqliteDatabase::Remove(const std::string& path) {
    unlink(path.c_str());
    unlink((path + kJournalSuffix).c_str());
}

bool SqliteDatabase::OpenWith(const std::string& path, int flags) {
    Close();
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
    // A failed open still hands out a handle that carries the message.
    m_database.reset(database);
    if (Record(result)) {
        sqlite3_busy_timeout(database, kBusyTimeoutMs);
        if (Exec(kOpenCheck)) return true;
    }
    Close();
    return false;
}

bool SqliteDatabase::OpenCopyOf(const std::string& bytes) {
    Close();
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) return Record(SQLITE_NOMEM);
    std::memcpy(copy, bytes.data(), bytes.size());
    int result = SQLITE_OK;
    m_database = MemoryDatabaseHolding(copy, static_cast<sqlite3_int64>(bytes.size()),
                                       SQLITE_DESERIALIZE_READONLY, result);
    if (Record(result) && Exec(kReadToTheEnd) && Exec(kOpenCheck)) return true;
    Close();
    return false;
}

bool SqliteDatabase::Record(int result) {
    m_status = StatusOf(result);
    if (m_status == SqliteStatus::Ok) return true;
    m_errorText = m_database ? sqlite3_errmsg(m_database.get()) : sqlite3_errstr(result);
    return false;
}

} // namespace platform
