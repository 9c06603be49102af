#pragma once
// A thin owner of one SQLite database file and its prepared statements. Only
// fixed statement texts are executed; every outside value goes in as a bound
// parameter.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// How the last open, execution, preparation or transaction call ended.
enum class SqliteStatus {
    Ok,
    Busy,         // another connection held a lock past the busy timeout
    NotADatabase, // the file is no database, or a damaged one
    CannotWrite,  // a read-only file or folder, a full disk, an I/O error
    Failed,       // anything else, such as a schema mismatch
};

enum class SqliteStep { Row, Done, Failed };

// How keeping a database file under a new name ended.
enum class SqliteAside {
    Kept,
    NameTaken, // another file (or its journal) has the name: nothing changed
    Failed,    // the folder cannot take it: nothing changed
};

struct SqliteCloser {
    void operator()(sqlite3* database) const;
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}

    bool IsValid() const { return m_statement != nullptr; }
    // Parameters count from 1. False when the statement is invalid or the
    // index is out of range.
    bool BindInt(int index, int64_t value);
    bool BindText(int index, std::string_view text);
    bool BindBlob(int index, const void* data, int32_t size);
    SqliteStep Step();
    // How the last Step ended.
    SqliteStatus Status() const { return m_status; }
    // Columns count from 0 and are read after Step answered Row.
    int64_t ColumnInt(int column) const;
    std::string ColumnText(int column) const;
    std::vector<uint8_t> ColumnBlob(int column) const;
    // Ready for the next run: rewound, with every parameter cleared.
    void Reset();
    // The library's message for the last failure on this statement's database.
    std::string ErrorText() const;

private:
    std::unique_ptr<sqlite3_stmt, SqliteFinalizer> m_statement;
    SqliteStatus m_status = SqliteStatus::Ok;
};

// Resets a statement when it leaves scope, so that no run stays half-read.
class SqliteStatementRun {
public:
    explicit SqliteStatementRun(SqliteStatement& statement) : m_statement(statement) {}
    ~SqliteStatementRun() { m_statement.Reset(); }
    SqliteStatementRun(const SqliteStatementRun&) = delete;
    SqliteStatementRun& operator=(const SqliteStatementRun&) = delete;

private:
    SqliteStatement& m_statement;
};

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the file read-write, creating it when missing, and reads its header
    // so that a file that is no database fails here (status NotADatabase).
    // Changes of a transaction stay in memory until it commits, so the file
    // itself changes only at a commit (its rollback journal may change before).
    // A new file is created private to the user.
    bool Open(const std::string& path);
    // Opens an existing file for reading only.
    bool OpenReadOnly(const std::string& path);
    // Opens a damaged file for reading only, taking a file cut short as far as it goes.
    bool OpenDamaged(const std::string& path);
    // Opens for reading only a copy in memory of a damaged file, with the text
    // its header begins with put back; false when that text was whole.
    bool OpenWithHeaderTextPutBack(const std::string& path);
    // Opens for reading only a copy in memory of a damaged file whose first
    // page (the header and the schema) is replaced by that of a new database
    // made by `schema` with the file's page size: the rows of a file made by
    // the same schema, whose tables start on the same pages, read again.
    bool OpenWithFirstPageOf(const std::string& path, const char* schema);
    // The file begins with a database file's header.
    static bool HasHeader(const std::string& path);
    // A database that lives in memory only and is lost at Close.
    bool OpenInMemory();
    // Rolls back whatever was not committed. Statements must be gone first.
    void Close();
    // Goes on with a copy in memory of the database as this connection sees
    // it, uncommitted changes included; the file is left as it is. Statements
    // must be gone first. False (the connection unchanged) when no copy can be made.
    bool CopyIntoMemory();
    bool IsOpen() const { return m_database != nullptr; }
    // The schema lists exactly the tables and indexes, on the same pages, that
    // `schema` makes in a new database.
    bool HasSchemaOf(const char* schema);
    // Checks every page, row and index of the file; false (status
    // NotADatabase, the first problem as the error text) when any is damaged,
    // and false with the status of the failure when the check cannot run.
    bool CheckIntegrity();
    // Copies the rows of `table` that `source` can still read into the same
    // table here, skipping rows that break a constraint: every row found by
    // its id past damaged pages, or whole in one of the table's indexes. The
    // number of rows copied.
    int64_t CopyReadableRows(SqliteDatabase& source, const std::string& table);

    // Runs fixed statement text (several statements separated by ';').
    bool Exec(const char* sql);
    // An invalid statement when the text does not compile against the schema.
    SqliteStatement Prepare(const char* sql);
    bool Begin();
    bool Commit();
    bool Rollback();
    // True while a transaction begun with Begin is open.
    bool InTransaction() const;
    int64_t LastInsertId() const;
    // Rows changed by the last statement that changed any.
    int64_t Changes() const;

    SqliteStatus LastStatus() const { return m_status; }
    // The library's message for the last failure; it names tables and columns,
    // never bound values.
    const std::string& LastErrorText() const { return m_errorText; }

    // Keeps a database file under a new name as well (a hard link), never
    // replacing another file, and moves its rollback journal to the new name.
    // A new name that is this file already, as a run killed after this step
    // leaves it, counts as kept. Where the file system takes no hard links the
    // file moves to the new name instead. On failure `error` says why.
    static SqliteAside KeepAside(const std::string& path, const std::string& newPath,
                                 std::string& error);
    // Puts a closed database file in the place of another in one rename; the
    // other's rollback journal goes first, or it would be played back into
    // the new file. False (with `error`) when either cannot be done.
    static bool PutInPlace(const std::string& from, const std::string& to, std::string& error);
    // Removes a closed database file and its rollback journal, where they are.
    static void Remove(const std::string& path);

private:
    bool OpenWith(const std::string& path, int flags);
    bool OpenCopyOf(const std::string& bytes);
    bool Record(int result);

    std::unique_ptr<sqlite3, SqliteCloser> m_database;
    SqliteStatus m_status = SqliteStatus::Ok;
    std::string m_errorText;
};

} // namespace platform
