#include "engine/files/prefsdb.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/files/cipher.h"
#include "engine/files/fileregistry.h"
#include "platform/os/filelock.h"
#include "platform/os/sqlitedatabase.h"
#include "tests/engine/files/filetree.h"
#include "tests/support/limitedfilesystem.h"
#include "tests/support/fullfilesystem.h"
#include "tests/support/unprivileged.h"

using namespace KS50;

namespace {
constexpr char kKey[] = "Qu1llonPrefs";
constexpr char kInstallA[] = "/opt/Kestrel-A";
constexpr char kInstallB[] = "/opt/kestrel-b";
constexpr int32_t kCurrent = TPrefsDB::kCurrentUser;
constexpr int32_t kGlobal = TPrefsDB::kGlobalValues;
constexpr const char* kSettings[] = {"encryptionkey", "installkey", "encryption"};

struct RawRow {
    std::string key;
    std::vector<uint8_t> value;
};

// Rows of a two-column query, read straight from the file.
std::vector<RawRow> ReadRows(const std::string& path, const char* sql) {
    platform::SqliteDatabase database;
    if (!database.Open(path)) return {};
    platform::SqliteStatement statement = database.Prepare(sql);
    std::vector<RawRow> rows;
    while (statement.Step() == platform::SqliteStep::Row)
        rows.push_back({statement.ColumnText(0), statement.ColumnBlob(1)});
    return rows;
}

std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// When set, a rename onto this path kills the process before it is made: the
// moment a rescued file is complete and has yet to take the damaged one's place.
const char* g_killAtRenameOnto = nullptr;
} // namespace

// Every rename of the test program comes here; unless the kill is set, it is
// made as the library would make it.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (g_killAtRenameOnto && std::strcmp(to, g_killAtRenameOnto) == 0) raise(SIGKILL);
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

class TPrefsDBTest : public FileTreeTest {
protected:
    void SetUp() override {
        FileTreeTest::SetUp();
        OpenLog(Native("log").CStr());
        for (const char* name : kSettings)
            m_saved.push_back(GetSetting(name));
        SetSetting("encryptionkey", kKey);
        SetSetting("installkey", kInstallA);
        SetSetting("encryption", "");
    }

    void TearDown() override {
        for (size_t i = 0; i < m_saved.size(); ++i)
            SetSetting(kSettings[i], m_saved[i]);
        OpenLog(nullptr);
        FileTreeTest::TearDown();
    }

    std::string DatabasePath() const { return m_root / "user/prefsdb.dat"; }
    std::string DatabaseBytes() const { return ReadDisk("user/prefsdb.dat"); }
    std::string LogText() const { return ReadDisk("log/logfile.txt"); }

    // Players 0 to count - 1, each with "name" = "p<index>".
    static void AddNamedPlayers(TPrefsDB& db, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            db.SetString("name", KString::Printf("p%d", i), i, true);
    }

private:
    std::vector<KString> m_saved;
};

TEST_F(TPrefsDBTest, FreshDatabaseHasNoPlayersAndReadsGlobalsForTheCurrentPlayer) {
    TPrefsDB db(true);
    EXPECT_EQ(db.GetCurrentUser(), -1);
    EXPECT_EQ(db.GetUserCount(), 0);
    EXPECT_EQ(db.GetString("volume", "5", kCurrent), KString("5"));
    db.SetString("volume", "7", kGlobal, true);
    EXPECT_EQ(db.GetString("volume", "5", kCurrent), KString("7"));
    // Without a current player a -2 write is a global write too.
    db.SetInt("music", 3, kCurrent, true);
    EXPECT_EQ(db.GetInt("music", 0, kGlobal), 3);
    EXPECT_EQ(db.GetUserCount(), 0);
    // A stored empty string is a value, not an absent one.
    db.SetString("title", "", kGlobal, true);
    EXPECT_EQ(db.GetString("title", "none", kGlobal), KString());
    EXPECT_TRUE(Exists("user/prefsdb.dat"));
}

TEST_F(TPrefsDBTest, WritingToAPlayerIndexCreatesThePlayersUpToIt) {
    TPrefsDB db(true);
    db.SetInt("level", 1, 0, true);
    ASSERT_EQ(db.GetUserCount(), 1);
    db.SetInt("level", 5, 3, true);
    EXPECT_EQ(db.GetUserCount(), 4);
    EXPECT_EQ(db.GetInt("level", -1, 0), 1);
    EXPECT_EQ(db.GetInt("level", -1, 1), -1);
    EXPECT_EQ(db.GetInt("level", -1, 2), -1);
    EXPECT_EQ(db.GetInt("level", -1, 3), 5);
    // Reads out of range give the default or -1 and create nothing.
    EXPECT_EQ(db.GetString("level", "none", 9), KString("none"));
    EXPECT_EQ(db.GetBinary("level", nullptr, 0, 9), -1);
    EXPECT_EQ(db.GetString("level", "none", -7), KString("none"));
    db.SetInt("level", 2, -7, true);
    db.SetBinary("blob", "x", 1, -7, true);
    EXPECT_EQ(db.GetUserCount(), 4);
}

TEST_F(TPrefsDBTest, CurrentPlayerKeepsTheFirstNonEmptyDefaultItWasAskedWith) {
    TPrefsDB db(true);
    db.SetInt("level", 1, 0, true);
    db.SetCurrentUser(0);
    EXPECT_EQ(db.GetString("name", "Alice", kCurrent), KString("Alice"));
    EXPECT_EQ(db.GetString("name", "Bob", kCurrent), KString("Alice"));
    EXPECT_EQ(db.GetString("name", "Bob", 0), KString("Alice"));
    // An empty default is cached but never served from the cache.
    EXPECT_EQ(db.GetString("title", "", kCurrent), KString());
    EXPECT_EQ(db.GetString("title", "Knight", kCurrent), KString("Knight"));
    // Nothing was stored: once the cache is emptied the second default shows.
    db.SetCurrentUser(0);
    EXPECT_EQ(db.GetString("name", "Bob", kCurrent), KString("Bob"));
}

TEST_F(TPrefsDBTest, GetBinaryAnswersSizeUntilTheBufferIsLargeEnough) {
    std::vector<uint8_t> blob(300);
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<uint8_t>(i);
    const auto size = static_cast<int32_t>(blob.size());
    TPrefsDB db(true);
    db.SetInt("level", 1, 0, true);
    db.SetCurrentUser(0);
    db.SetBinary("buffer", blob.data(), size, kCurrent, true);

    struct Case {
        bool withBuffer;
        int32_t capacity;
        int32_t expected;
    };
    const Case cases[] = {{false, 0, size},       {false, 1000, size}, {true, 0, size},
                          {true, size - 1, size}, {true, size, 0},     {true, size + 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buffer " << c.withBuffer << " capacity " << c.capacity);
        std::vector<uint8_t> buffer(static_cast<size_t>(size + 50), 0xEE);
        const int32_t result =
            db.GetBinary("buffer", c.withBuffer ? buffer.data() : nullptr, c.capacity, kCurrent);
        EXPECT_EQ(result, c.expected);
        const bool copied = result == 0;
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + size) == blob, copied);
        EXPECT_EQ(buffer[static_cast<size_t>(size)], 0xEE);
    }
    EXPECT_EQ(db.GetBinary("missing", nullptr, 0, kCurrent), -1);
    EXPECT_EQ(db.GetBinary("buffer", nullptr, 0, 0), size);
}

TEST_F(TPrefsDBTest, BinaryForTheCurrentPlayerDoesNotFallBackToGlobals) {
    TPrefsDB db(true);
    db.SetBinary("buffer", "abc", 3, kCurrent, true);
    EXPECT_EQ(db.GetBinary("buffer", nullptr, 0, kGlobal), 3);
    EXPECT_EQ(db.GetBinary("buffer", nullptr, 0, kCurrent), -1);
}

TEST_F(TPrefsDBTest, DeletingPlayerZeroWhilePlayerOneIsCurrentKeepsIndexAndCache) {
    {
        TPrefsDB db(true);
        AddNamedPlayers(db, 3);
        db.SetCurrentUser(1);
        ASSERT_EQ(db.GetString("name", "", kCurrent), KString("p1"));
        db.DeleteUser(0);
        EXPECT_EQ(db.GetUserCount(), 2);
        EXPECT_EQ(db.GetCurrentUser(), 1);
        EXPECT_EQ(db.GetString("name", "", kCurrent), KString("p1"));
        EXPECT_EQ(db.GetString("name", "", 0), KString("p1"));
        // Out of range: nothing happens.
        db.DeleteUser(2);
        db.DeleteUser(-1);
        EXPECT_EQ(db.GetUserCount(), 2);
    }
    TPrefsDB db(true);
    EXPECT_EQ(db.GetCurrentUser(), 1);
    EXPECT_EQ(db.GetString("name", "", kCurrent), KString("p2"));
    EXPECT_EQ(db.GetString("name", "", 0), KString("p1"));
    // Deleting the last player leaves "curuser" naming nobody.
    db.DeleteUser(1);
    db.SetCurrentUser(1);
    EXPECT_EQ(db.GetString("name", "nobody", kCurrent), KString("nobody"));
    EXPECT_EQ(db.GetBinary("name", nullptr, 0, kCurrent), -1);
}

TEST_F(TPrefsDBTest, DeletedPlayerTakesItsValuesWithIt) {
    {
        TPrefsDB db(true);
        AddNamedPlayers(db, 3);
        db.SetInt("score", 10, 1, true);
        db.DeleteUser(1);
        db.SetInt("level", 4, 2, true);
    }
    TPrefsDB db(true);
    ASSERT_EQ(db.GetUserCount(), 3);
    EXPECT_EQ(db.GetString("name", "", 1), KString("p2"));
    EXPECT_EQ(db.GetInt("score", -1, 1), -1);
    EXPECT_EQ(db.GetString("name", "none", 2), KString("none"));
    EXPECT_EQ(db.GetInt("level", -1, 2), 4);
}

TEST_F(TPrefsDBTest, GlobalWritesMakeTheCurrentPlayerUnknownAgain) {
    TPrefsDB db(true);
    AddNamedPlayers(db, 3);
    db.SetCurrentUser(0);
    ASSERT_EQ(db.GetString("name", "", kCurrent), KString("p0"));
    db.SetInt("curuser", 2, kGlobal, true);
    EXPECT_EQ(db.GetCurrentUser(), 2);
    EXPECT_EQ(db.GetString("name", "", kCurrent), KString("p2"));
    // A stored -2 reads as no player.
    db.SetInt("curuser", -2, kGlobal, true);
    EXPECT_EQ(db.GetCurrentUser(), -1);
    db.SetCurrentUser(-2);
    EXPECT_EQ(db.GetInt("curuser", 0, kGlobal), -1);
}

TEST_F(TPrefsDBTest, TwoInstallationsShareOneFileWithSeparatePlayers) {
    {
        TPrefsDB db(true);
        AddNamedPlayers(db, 2);
        db.SetCurrentUser(1);
        db.SetInt("volume", 3, kGlobal, true);
    }
    SetSetting("installkey", kInstallB);
    {
        TPrefsDB db(true);
        EXPECT_EQ(db.GetUserCount(), 0);
        EXPECT_EQ(db.GetCurrentUser(), -1);
        EXPECT_EQ(db.GetInt("volume", -1, kGlobal), -1);
        db.SetString("name", "b0", 0, true);
    }
    SetSetting("installkey", kInstallA);
    TPrefsDB db(true);
    EXPECT_EQ(db.GetUserCount(), 2);
    EXPECT_EQ(db.GetCurrentUser(), 1);
    EXPECT_EQ(db.GetString("name", "", kCurrent), KString("p1"));
    EXPECT_EQ(db.GetInt("volume", -1, kGlobal), 3);
    EXPECT_EQ(ReadRows(DatabasePath(), "SELECT key, id FROM install").size(), 2u);
}

TEST_F(TPrefsDBTest, InstallFileNamesTheInstallationAheadOfTheSetting) {
    static const char kBoxId[] = "Retail-Box";
    static const char kEmpty[] = "";
    SetSetting("installkey", "retail-box");
    {
        TPrefsDB db(true);
        db.SetString("name", "boxed", 0, true);
    }
    // The file's text is lower-cased like the setting: the same installation.
    SetSetting("installkey", kInstallB);
    RegisterMemoryFile("install.txt", kBoxId, sizeof kBoxId - 1);
    {
        TPrefsDB db(true);
        EXPECT_EQ(db.GetString("name", "", 0), KString("boxed"));
    }
    RegisterMemoryFile("install.txt", nullptr, 0);
    SetSetting("installkey", kInstallA);
    {
        TPrefsDB db(true);
        EXPECT_EQ(db.GetUserCount(), 0);
        db.SetString("name", "a0", 0, true);
    }
    // An empty file reuses the key of the last session.
    RegisterMemoryFile("install.txt", kEmpty, 0);
    SetSetting("installkey", "retail-box");
    {
        TPrefsDB db(true);
        EXPECT_EQ(db.GetString("name", "", 0), KString("a0"));
    }
    EXPECT_EQ(ReadRows(DatabasePath(), "SELECT key, id FROM install").size(), 2u);
}

TEST_F(TPrefsDBTest, FirstSessionWithAnEmptyInstallFileUsesUnknown) {
    static const char kEmpty[] = "";
    RegisterMemoryFile("install.txt", kEmpty, 0);
    { TPrefsDB db(true); }
    const std::vector<RawRow> installs = ReadRows(DatabasePath(), "SELECT key, id FROM install");
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].key, "unknown");
}

TEST_F(TPrefsDBTest, WithoutAutoCommitClosingLeavesTheFileAsItWas) {
    {
        TPrefsDB db(false);
        db.SetInt("volume", 1, kGlobal, true);
    }
    // Not even the tables of a new file are kept.
    EXPECT_EQ(DatabaseBytes(), "");
    {
        TPrefsDB db(true);
        AddNamedPlayers(db, 2);
        db.SetInt("volume", 3, kGlobal, true);
    }
    const std::string before = DatabaseBytes();
    {
        TPrefsDB db(false);
        db.SetInt("volume", 9, kGlobal, true);
        db.SetString("name", "changed", 0, true);
        db.SetInt("level", 1, 5, true);
        db.SetCurrentUser(1);
        db.DeleteUser(0);
        EXPECT_EQ(DatabaseBytes(), before);
    }
    EXPECT_EQ(DatabaseBytes(), before);
    TPrefsDB db(true);
    EXPECT_EQ(db.GetInt("volume", -1, kGlobal), 3);
    EXPECT_EQ(db.GetUserCount(), 2);
    EXPECT_EQ(db.GetString("name", "", 0), KString("p0"));
}

TEST_F(TPrefsDBTest, WithAutoCommitClosingCommitsWritesNotAskedToCommit) {
    {
        TPrefsDB db(true);
        db.SetInt("volume", 4, kGlobal, false);
        db.SetCurrentUser(0);
    }
    TPrefsDB db(true);
    EXPECT_EQ(db.GetInt("volume", -1, kGlobal), 4);
    EXPECT_EQ(db.GetCurrentUser(), 0);
}

TEST_F(TPrefsDBTest, KilledProcessLeavesExactlyTheCommittedValues) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TPrefsDB db(true);
        db.SetInt("level", 3, 0, true);
        db.SetString("volume", "8", kGlobal, true);
        db.SetInt("level", 4, 0, false);
        db.SetInt("extra", 1, 1, false);
        db.SetString("volume", "9", kGlobal, false);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    TPrefsDB db(true);
    EXPECT_EQ(db.GetUserCount(), 1);
    EXPECT_EQ(db.GetInt("level", -1, 0), 3);
    EXPECT_EQ(db.GetString("volume", "", kGlobal), KString("8"));
    EXPECT_EQ(db.GetInt("extra", -1, 1), -1);
}

TEST_F(TPrefsDBTest, NoValueIsStoredInClear) {
    const std::string blob = "BLOB-MARKER-BYTES";
    SetSetting("installkey", "/opt/folder-marker");
    {
        TPrefsDB db(true);
        db.SetString("name", "NAME-MARKER", 0, true);
        db.SetString("greeting", "GLOBAL-MARKER", kGlobal, true);
        db.SetBinary("buffer", blob.data(), static_cast<int32_t>(blob.size()), 0, true);
        db.SetInt("score", 987654321, 0, true);
    }
    const std::string file = DatabaseBytes();
    for (const char* plain :
         {"NAME-MARKER", "GLOBAL-MARKER", "BLOB-MARKER", "987654321", "folder-marker", "Qu1llon"}) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(file.find(plain), std::string::npos);
    }
    // Keys are in clear, which also shows that the scan sees the file's text.
    EXPECT_NE(file.find("greeting"), std::string::npos);

    TCipher cipher(kKey);
    std::vector<RawRow> values = ReadRows(DatabasePath(), "SELECT key, value FROM uservalues");
    const std::vector<RawRow> globals = ReadRows(DatabasePath(), "SELECT key, value FROM globals");
    values.insert(values.end(), globals.begin(), globals.end());
    ASSERT_EQ(values.size(), 4u);
    for (const RawRow& row : values) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.value.size() % 8, 0u);
        std::vector<uint8_t> plain(row.value.size());
        ASSERT_EQ(cipher.Decrypt(row.value.data(), static_cast<int32_t>(row.value.size()),
                                 plain.data(), static_cast<int32_t>(plain.size()), false),
                  0);
        plain.resize(static_cast<size_t>(cipher.GetLastLength()));
        EXPECT_NE(AsText(plain), AsText(row.value));
        EXPECT_TRUE(AsText(plain).find("MARKER") != std::string::npos ||
                    AsText(plain) == "987654321");
    }
    const std::vector<RawRow> meta = ReadRows(DatabasePath(), "SELECT key, value FROM metaglobals");
    ASSERT_EQ(meta.size(), 1u);
    EXPECT_EQ(meta[0].key, "lastkey");
    const KString installKey = cipher.EncryptString("/opt/folder-marker");
    EXPECT_EQ(AsText(meta[0].value), std::string(installKey.CStr()) + '\0');
}

TEST_F(TPrefsDBTest, UnusableFileIsMovedAsideAndAFreshDatabaseStarts) {
    struct Case {
        const char* name;
        bool sqlite;
        std::string content;
    };
    const Case cases[] = {
        {"text", false, "name=Alice\nlevel=3\n"},
        {"garbage", false, std::string(4096, '\x5a')},
        {"other database", true,
         "CREATE TABLE globals(name TEXT, score INTEGER);"
         "INSERT INTO globals VALUES('Alice', 3)"},
        {"unrelated schema", true,
         "CREATE TABLE highscores(name TEXT, score INTEGER);"
         "INSERT INTO highscores VALUES('Alice', 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_root / "user");
        std::filesystem::create_directories(m_root / "user");
        OpenLog(Native("log").CStr());
        if (c.sqlite) {
            platform::SqliteDatabase other;
            ASSERT_TRUE(other.Open(DatabasePath()));
            ASSERT_TRUE(other.Exec(c.content.c_str()));
        } else {
            Write("user/prefsdb.dat", c.content);
        }
        const std::string original = DatabaseBytes();
        const size_t logged = LogText().size();
        {
            TPrefsDB db(true);
            EXPECT_EQ(db.GetUserCount(), 0);
            db.SetInt("level", 2, 0, true);
            EXPECT_EQ(db.GetInt("level", -1, 0), 2);
        }
        EXPECT_EQ(ReadDisk("user/prefsdb.dat.damaged-1"), original);
        const std::string log = LogText().substr(logged);
        EXPECT_NE(log.find("ERROR: " + DatabasePath() + " is not a preferences database ("),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("moved it to " + DatabasePath() + ".damaged-1"), std::string::npos)
            << log;
        EXPECT_EQ(log.find("is damaged"), std::string::npos) << log;
        TPrefsDB db(true);
        EXPECT_EQ(db.GetInt("level", -1, 0), 2);
    }
}

TEST_F(TPrefsDBTest, FileOfOursThatCannotBeWrittenIsKeptAndTheSessionGoesOnInMemory) {
    struct Case {
        const char* name;
        std::filesystem::perms file, folder;
    };
    using std::filesystem::perms;
    const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
    const perms open = perms::all;
    const Case cases[] = {
        {"read-only file", readOnly, open},
        {"read-only folder", open, readOnly | perms::owner_exec | perms::others_exec},
    };
    std::filesystem::permissions(m_root.Path(), open);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_root / "user");
        std::filesystem::create_directories(m_root / "user");
        {
            TPrefsDB db(true);
            db.SetInt("level", 2, 0, true);
        }
        const std::string original = DatabaseBytes();
        std::filesystem::permissions(DatabasePath(), c.file);
        std::filesystem::permissions(m_root / "user", c.folder);
        std::filesystem::create_directories(m_root / "log");
        std::filesystem::permissions(m_root / "log", open);
        {
            testsupport::UnprivilegedScope unprivileged;
            OpenLog(Native("log").CStr());
            TPrefsDB db(true);
            EXPECT_EQ(db.GetInt("level", -1, 0), 2) << "the file's values are there";
            db.SetInt("level", 5, 0, true);
            db.SetString("title", "Knight", 1, true);
            db.SetInt("music", 3, kGlobal, true);
            EXPECT_EQ(db.GetInt("level", -1, 0), 5);
            EXPECT_EQ(db.GetString("title", "", 1), KString("Knight"));
            EXPECT_EQ(db.GetInt("music", -1, kGlobal), 3);
            EXPECT_EQ(db.GetUserCount(), 2);
            EXPECT_EQ(db.Keeping(), TPrefsKeeping::Unwritable) << "the game can say so";
        }
        std::filesystem::permissions(m_root / "user", open);
        EXPECT_EQ(DatabaseBytes(), original);
        EXPECT_FALSE(Exists("user/prefsdb.dat.damaged-1"));
        const std::string log = LogText();
        const size_t line = log.find("Cannot write the preferences database " + DatabasePath());
        EXPECT_NE(line, std::string::npos) << log;
        EXPECT_EQ(line, log.rfind("Cannot write")) << "one line: " << log;
        EXPECT_EQ(log.find("cannot store"), std::string::npos) << log;
    }
}

TEST_F(TPrefsDBTest, MovingAsideNeverReplacesAnEarlierDamagedFile) {
    Write("user/prefsdb.dat.damaged-1", "first");
    Write("user/prefsdb.dat", "second");
    { TPrefsDB db(true); }
    EXPECT_EQ(ReadDisk("user/prefsdb.dat.damaged-1"), "first");
    EXPECT_EQ(ReadDisk("user/prefsdb.dat.damaged-2"), "second");
}

TEST_F(TPrefsDBTest, LockedFileIsLeftAloneAndValuesLiveForTheSessionOnly) {
    {
        TPrefsDB db(true);
        db.SetInt("level", 2, 0, true);
    }
    platform::SqliteDatabase other;
    ASSERT_TRUE(other.Open(DatabasePath()));
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    {
        TPrefsDB db(true);
        db.SetInt("level", 5, 0, true);
        EXPECT_EQ(db.GetInt("level", -1, 0), 5);
    }
    other.Close();
    EXPECT_FALSE(Exists("user/prefsdb.dat.damaged-1"));
    EXPECT_NE(LogText().find("in memory"), std::string::npos);
    TPrefsDB db(true);
    EXPECT_EQ(db.GetInt("level", -1, 0), 2);
}

TEST_F(TPrefsDBTest, WithoutAUserFolderValuesLiveForTheSessionOnly) {
    SetUserFolders("", "", "");
    ClearFileRegistry();
    TPrefsDB db(true);
    db.SetInt("level", 2, 0, true);
    EXPECT_EQ(db.GetInt("level", -1, 0), 2);
    EXPECT_NE(LogText().find("in memory"), std::string::npos);
    EXPECT_EQ(db.Keeping(), TPrefsKeeping::Unwritable);
}

// Without the key every value would be enciphered under the wrong one, and
// the players would seem gone: the file is only read, and the session's
// values live in memory, which the game tells the player.
TEST_F(TPrefsDBTest, WithoutAnEncryptionKeyTheFileIsOnlyRead) {
    {
        TPrefsDB db(true);
        db.SetString("name", "Alice", 0, true);
        db.SetCurrentUser(0);
        db.Commit();
    }
    const std::string before = DatabaseBytes();
    SetSetting("encryptionkey", "");
    {
        TPrefsDB db(true);
        EXPECT_EQ(db.Keeping(), TPrefsKeeping::NoKey);
        db.SetString("name", "Bob", 0, true);
        db.SetCurrentUser(0);
        db.Commit();
        EXPECT_EQ(db.GetString("name", "", 0), KString("Bob")) << "the session's own values";
    }
    EXPECT_TRUE(DatabaseBytes() == before) << "not a byte written";
    const std::string log = LogText();
    EXPECT_NE(log.find("ERROR: No encryption key set before TPrefsDB construction!"),
              std::string::npos);
    EXPECT_NE(log.find("ERROR: Without an encryption key the preferences database " +
                       DatabasePath() + " is only read; keeping this session's values in memory"),
              std::string::npos)
        << log;
    SetSetting("encryptionkey", kKey);
    TPrefsDB db(true);
    EXPECT_EQ(db.Keeping(), TPrefsKeeping::File);
    EXPECT_EQ(db.GetString("name", "", 0), KString("Alice"));
    EXPECT_EQ(db.GetCurrentUser(), 0);
}

// A second copy that cannot read the file at all starts empty, and says so.
TEST_F(TPrefsDBTest, ASecondCopyThatCannotReadTheFileSaysItStartsWithoutItsValues) {
    std::filesystem::create_directories(m_root / "user/prefsdb.dat");
    platform::LockClaim first = platform::FileLock::Acquire(DatabasePath() + ".lock");
    ASSERT_TRUE(first.lock);
    TPrefsDB db(true);
    EXPECT_EQ(db.Keeping(), TPrefsKeeping::InUse);
    EXPECT_EQ(db.GetUserCount(), 0);
    db.SetInt("level", 4, 0, true);
    EXPECT_EQ(db.GetInt("level", -1, 0), 4);
    const std::string log = LogText();
    EXPECT_NE(log.find("is in use by another copy of the game"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: Cannot read the preferences database " + DatabasePath()),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("this session starts without its values"), std::string::npos) << log;
}

// A second copy of the game on the same data folder (another runtime folder,
// or started with --multiple) reads the players but never writes into the
// file, so that the first copy's commits all go through.
TEST_F(TPrefsDBTest, ASecondCopyOnTheSameFileReadsItButNeverWritesIntoIt) {
    {
        TPrefsDB first(true);
        first.SetString("name", "first", 0, true);
        first.SetCurrentUser(0);
        ASSERT_EQ(first.GetString("name", "", kCurrent), KString("first"));
        {
            TPrefsDB second(true);
            EXPECT_EQ(second.Keeping(), TPrefsKeeping::InUse);
            EXPECT_EQ(first.Keeping(), TPrefsKeeping::File);
            EXPECT_EQ(second.GetString("name", "", 0), KString("first"));
            second.SetString("name", "second", 0, true);
            second.SetInt("level", 7, 0, true);
            EXPECT_EQ(second.GetInt("level", -1, 0), 7) << "its session's values stay readable";
            first.SetInt("level", 3, 0, true);
            first.SetBinary("ui", "blob", 4, kCurrent, true);
        }
        first.SetInt("stars", 2, 0, true);
    }
    const std::string log = LogText();
    EXPECT_EQ(log.find("locked"), std::string::npos) << log;
    const size_t line = log.find("is in use by another copy of the game");
    EXPECT_NE(line, std::string::npos) << log;
    EXPECT_EQ(line, log.rfind("is in use by another copy")) << "one line: " << log;
    TPrefsDB db(true);
    EXPECT_EQ(db.GetString("name", "", 0), KString("first"));
    EXPECT_EQ(db.GetInt("level", -1, 0), 3);
    EXPECT_EQ(db.GetBinary("ui", nullptr, 0, 0), 4);
    EXPECT_EQ(db.GetInt("stars", -1, 0), 2);
    // Once the first copy has closed, the next one writes again.
    db.SetInt("stars", 3, 0, true);
    TPrefsDB again(true);
    EXPECT_EQ(again.GetInt("stars", -1, 0), 3);
}

// Random bytes over two pages in the middle of the file, its header intact:
// the file opens, but its damaged rows cannot be read.
TEST_F(TPrefsDBTest, ADamagedFileIsFoundAtOpenSetAsideAndWhatCanBeReadIsKept) {
    constexpr int32_t kPlayers = 40;
    constexpr size_t kDamage = 8192, kPage = 4096;
    std::vector<uint8_t> blob(3000);
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<uint8_t>(i * 7);
    const auto blobSize = static_cast<int32_t>(blob.size());
    {
        TPrefsDB db(true);
        AddNamedPlayers(db, kPlayers);
        for (int32_t i = 0; i < kPlayers; ++i)
            db.SetBinary("buffer", blob.data(), blobSize, i, true);
        db.SetInt("volume", 4, kGlobal, true);
    }
    std::string bytes = DatabaseBytes();
    ASSERT_GT(bytes.size(), 4 * kDamage);
    std::mt19937 random(82);
    const size_t start = bytes.size() / 2 / kPage * kPage;
    for (size_t i = start; i < start + kDamage; ++i)
        bytes[i] = static_cast<char>(random());
    Write("user/prefsdb.dat", bytes);

    int32_t kept = 0;
    {
        TPrefsDB db(true);
        const int32_t count = db.GetUserCount();
        EXPECT_LE(count, kPlayers);
        for (int32_t i = 0, next = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            // Players keep their order; a lost one closes its gap.
            const KString name = db.GetString("name", "", i);
            ASSERT_EQ(std::string(name.CStr()).rfind('p', 0), 0u) << name.CStr();
            const int32_t original = std::atoi(name.CStr() + 1);
            EXPECT_GE(original, next);
            next = original + 1;
            std::vector<uint8_t> read(blob.size());
            const int32_t got = db.GetBinary("buffer", read.data(), blobSize, i);
            if (got == 0)
                EXPECT_EQ(read, blob);
            else
                EXPECT_EQ(got, -1) << "a value is whole or gone";
            kept += got == 0 ? 1 : 0;
        }
        db.SetInt("level", 9, 0, true);
    }
    EXPECT_GT(kept, 0) << "what could be read is kept";
    EXPECT_TRUE(ReadDisk("user/prefsdb.dat.damaged-1") == bytes) << "set aside as it was";
    const std::string log = LogText();
    const size_t line = log.find("moved it to " + DatabasePath() + ".damaged-1");
    EXPECT_NE(line, std::string::npos) << log;
    EXPECT_EQ(line, log.rfind("moved it to")) << "one line: " << log;
    const size_t damaged = log.find("is damaged (");
    const std::string end = "that could still be read\n";
    EXPECT_LT(damaged, line);
    EXPECT_EQ(log.find('\n', damaged) + 1, log.find(end, damaged) + end.size()) << log;
    EXPECT_EQ(log.find("Preferences database: cannot"), std::string::npos) << log;
    TPrefsDB db(true);
    EXPECT_EQ(db.GetInt("level", -1, 0), 9);
    EXPECT_FALSE(Exists("user/prefsdb.dat.damaged-2"));
}

namespace {

constexpr size_t kPageSize = 4096;
// A table leaf's page type, and where a page's header keeps its cell count.
constexpr uint8_t kTableLeafPage = 13;
constexpr size_t kCellCountAt = 3;
const char* const kTables[] = {"metaglobals", "install", "globals", "users", "uservalues"};
const char* const kPlayerKeys[] = {"name",     "soundlevel",   "musiclevel",
                                   "soundoff", "customcursor", "buffer"};

// Where each table and index of the file starts, and how many rows each table holds.
struct FileLayout {
    std::map<std::string, size_t> rootPages;
    std::map<std::string, int64_t> rows;
};

FileLayout LayoutOf(const std::string& path) {
    FileLayout layout;
    for (const RawRow& row :
         ReadRows(path, "SELECT name, CAST(rootpage AS TEXT) FROM sqlite_schema"))
        layout.rootPages[row.key] = size_t(std::stoul(AsText(row.value)));
    for (const char* table : kTables) {
        platform::SqliteDatabase database;
        EXPECT_TRUE(database.Open(path));
        platform::SqliteStatement count =
            database.Prepare((std::string("SELECT count(*) FROM ") + table).c_str());
        layout.rows[table] = count.Step() == platform::SqliteStep::Row ? count.ColumnInt(0) : -1;
    }
    return layout;
}

// Random bytes over [begin, end) of the file.
void DamageBytes(std::string& bytes, size_t begin, size_t end, uint32_t seed) {
    std::mt19937 random(seed);
    for (size_t i = begin; i < end && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random());
}

void DamagePage(std::string& bytes, size_t page, uint32_t seed) {
    DamageBytes(bytes, (page - 1) * kPageSize, page * kPageSize, seed);
}

int64_t TotalRows(const FileLayout& layout) {
    int64_t total = 0;
    for (const auto& [table, rows] : layout.rows)
        total += rows;
    return total;
}

} // namespace

// The file as the game leaves it: players of six values each (a name, four
// options and a progress blob), the current player and two display options.
static void MakeGameLikeDatabase(int32_t players, size_t blobSize = 42) {
    TPrefsDB db(true);
    const std::vector<uint8_t> blob(blobSize, 7);
    for (int32_t i = 0; i < players; ++i) {
        db.SetString("name", KString::Printf("p%d", i), i, true);
        for (const char* key : {"soundlevel", "musiclevel", "soundoff", "customcursor"})
            db.SetInt(key, 500, i, true);
        db.SetBinary("buffer", blob.data(), int32_t(blob.size()), i, true);
    }
    db.SetInt("fullscreen", 0, kGlobal, true);
    db.SetInt("letterbox", 1, kGlobal, true);
    db.SetCurrentUser(players - 1);
    db.Commit();
}

// One damaged page of each table (or index) in turn: every row that is still
// whole somewhere, in its table or in an index that holds all its columns,
// is kept; players whose install or own row was lost stay this
// installation's, in their order; the log counts the rows kept.
TEST_F(TPrefsDBTest, ADamagedPageOfAnyTableOrIndexLosesOnlyTheRowsReadNowhereElse) {
    constexpr int32_t kPlayers = 4, kValues = kPlayers * 6;
    const struct {
        const char* page;
        const char* lostTable; // whose rows nothing else holds; nullptr: none lost
    } cases[] = {
        {"metaglobals", "metaglobals"},
        {"install", nullptr}, // its unique index holds both columns
        {"globals", "globals"},
        {"users", nullptr}, // so does its index by position
        {"uservalues", "uservalues"},
        {"users_by_position", nullptr},
        {"sqlite_autoindex_uservalues_1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        for (const char* file : {"prefsdb.dat", "prefsdb.dat.damaged-1"})
            std::filesystem::remove(m_root / (std::string("user/") + file));
        MakeGameLikeDatabase(kPlayers);
        const FileLayout layout = LayoutOf(DatabasePath());
        ASSERT_EQ(layout.rows.at("uservalues"), kValues);
        std::string bytes = DatabaseBytes();
        DamagePage(bytes, layout.rootPages.at(c.page), 86);
        Write("user/prefsdb.dat", bytes);

        const size_t logged = LogText().size();
        TPrefsDB db(true);
        EXPECT_EQ(db.GetUserCount(), kPlayers) << "no player is dropped";
        int32_t values = 0;
        for (int32_t i = 0; i < kPlayers; ++i)
            for (const char* key : kPlayerKeys)
                values += db.GetBinary(key, nullptr, 0, i) >= 0;
        const bool valuesLost = c.lostTable && std::string(c.lostTable) == "uservalues";
        EXPECT_EQ(values, valuesLost ? 0 : kValues);
        for (int32_t i = 0; i < kPlayers && !valuesLost; ++i)
            EXPECT_EQ(db.GetString("name", "", i), KString::Printf("p%d", i)) << "in order";
        const int64_t kept = TotalRows(layout) - (c.lostTable ? layout.rows.at(c.lostTable) : 0);
        const std::string log = LogText().substr(logged);
        EXPECT_NE(log.find("is damaged ("), std::string::npos) << log;
        EXPECT_NE(log.find("started a new one with the " + std::to_string(kept) + " rows"),
                  std::string::npos)
            << log;
    }
}

// A damaged leaf in the middle of a table of many leaves: the rows on the
// leaves after it are found by their ids, so only that leaf's rows are lost.
TEST_F(TPrefsDBTest, RowsBehindADamagedLeafAreFoundByTheirIds) {
    constexpr int32_t kPlayers = 40;
    MakeGameLikeDatabase(kPlayers, 600);
    const FileLayout layout = LayoutOf(DatabasePath());
    std::set<size_t> roots;
    for (const auto& [name, page] : layout.rootPages)
        roots.insert(page);
    std::string bytes = DatabaseBytes();
    // Every table leaf that is no table's root belongs to "uservalues", the
    // only table of more than one page.
    std::vector<size_t> leaves;
    for (size_t page = 2; page * kPageSize <= bytes.size(); ++page)
        if (uint8_t(bytes[(page - 1) * kPageSize]) == kTableLeafPage && !roots.count(page))
            leaves.push_back(page);
    ASSERT_GE(leaves.size(), 5u);
    const size_t damaged = leaves[leaves.size() / 2];
    const char* header = bytes.data() + (damaged - 1) * kPageSize;
    const int32_t lost = uint8_t(header[kCellCountAt]) << 8 | uint8_t(header[kCellCountAt + 1]);
    ASSERT_GT(lost, 0);
    DamagePage(bytes, damaged, 14);
    Write("user/prefsdb.dat", bytes);

    TPrefsDB db(true);
    ASSERT_EQ(db.GetUserCount(), kPlayers);
    int32_t values = 0;
    for (int32_t i = 0; i < kPlayers; ++i)
        for (const char* key : kPlayerKeys)
            values += db.GetBinary(key, nullptr, 0, i) >= 0;
    EXPECT_EQ(values, layout.rows.at("uservalues") - lost);
}

// A file cut short by its last page (an index) has a valid header but does
// not open: it is damaged, not foreign, and everything in its tables is kept.
TEST_F(TPrefsDBTest, AFileCutShortByAPageIsRescuedWhole) {
    constexpr int32_t kPlayers = 4;
    MakeGameLikeDatabase(kPlayers);
    const FileLayout layout = LayoutOf(DatabasePath());
    std::string bytes = DatabaseBytes();
    ASSERT_EQ(layout.rootPages.at("sqlite_autoindex_uservalues_1") * kPageSize, bytes.size())
        << "the last page is an index";
    bytes.resize(bytes.size() - kPageSize);
    Write("user/prefsdb.dat", bytes);

    TPrefsDB db(true);
    EXPECT_EQ(db.GetUserCount(), kPlayers);
    for (int32_t i = 0; i < kPlayers; ++i) {
        EXPECT_EQ(db.GetString("name", "", i), KString::Printf("p%d", i));
        EXPECT_EQ(db.GetBinary("buffer", nullptr, 0, i), 42);
    }
    EXPECT_EQ(db.GetCurrentUser(), kPlayers - 1);
    const std::string log = LogText();
    EXPECT_NE(log.find("is damaged ("), std::string::npos) << log;
    EXPECT_EQ(log.find("is not a preferences database"), std::string::npos) << log;
    EXPECT_TRUE(ReadDisk("user/prefsdb.dat.damaged-1") == bytes) << "set aside as it was";
}

// On a full file system nothing can be committed: the session goes on in
// memory, and says so once, on standard error when the log cannot be written either.
TEST_F(TPrefsDBTest, AFullFileSystemIsToldOnceAndTheSessionGoesOnInMemory) {
    const testsupport::LimitedRun run = testsupport::RunWithFileSizeLimit(0, [&] {
        TPrefsDB db(true);
        for (int32_t level = 1; level <= 3; ++level) {
            db.SetInt("level", level, 0, true);
            if (db.GetInt("level", -1, 0) != level) _exit(2);
        }
    });
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string& errors = run.errors;
    const size_t line = errors.find("Cannot write the preferences database " + DatabasePath());
    EXPECT_NE(line, std::string::npos) << errors;
    EXPECT_EQ(line, errors.rfind("Cannot write the preferences database")) << errors;
    EXPECT_EQ(errors.find("cannot write the log"), errors.rfind("cannot write the log")) << errors;
    EXPECT_EQ(DatabaseBytes(), "");
}

// Every player of MakeGameLikeDatabase with its six values, in order, and the
// current player and display options.
static void ExpectGameLikeDatabase(TPrefsDB& db, int32_t players) {
    ASSERT_EQ(db.GetUserCount(), players);
    for (int32_t i = 0; i < players; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(db.GetString("name", "", i), KString::Printf("p%d", i));
        for (const char* key : kPlayerKeys)
            EXPECT_GE(db.GetBinary(key, nullptr, 0, i), 0) << key;
    }
    EXPECT_EQ(db.GetCurrentUser(), players - 1);
    EXPECT_EQ(db.GetInt("letterbox", -1, kGlobal), 1);
}

// The names in the user folder.
static std::set<std::string> UserFiles(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Every table starts on a page of its own that the schema fixes: damage to the
// first page (the header and the schema) loses no row, and the file is known
// as ours by the rows that still read.
TEST_F(TPrefsDBTest, ADamagedFirstPageLosesNoRowOfTheLaterPages) {
    constexpr int32_t kPlayers = 4;
    constexpr size_t kHeaderText = 16, kHeader = 100;
    const struct {
        const char* name;
        size_t begin, end;
    } cases[] = {
        {"header text", 0, kHeaderText},
        {"schema after the header", kHeader, kPageSize},
        {"whole first page", 0, kPageSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"prefsdb.dat", "prefsdb.dat.damaged-1"})
            std::filesystem::remove(m_root / (std::string("user/") + file));
        MakeGameLikeDatabase(kPlayers);
        const int64_t rows = TotalRows(LayoutOf(DatabasePath()));
        std::string bytes = DatabaseBytes();
        DamageBytes(bytes, c.begin, c.end, 31);
        Write("user/prefsdb.dat", bytes);

        const size_t logged = LogText().size();
        {
            TPrefsDB db(true);
            ExpectGameLikeDatabase(db, kPlayers);
        }
        EXPECT_TRUE(ReadDisk("user/prefsdb.dat.damaged-1") == bytes) << "set aside as it was";
        const std::string log = LogText().substr(logged);
        EXPECT_NE(log.find("is damaged ("), std::string::npos) << log;
        EXPECT_NE(log.find("started a new one with the " + std::to_string(rows) + " rows"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("is not a preferences database"), std::string::npos) << log;
    }
}

// A start in a child process, killed once a rescued file is complete and has
// yet to take the database's place at `path`.
static testing::AssertionResult StartKilledBeforeTheRescueTakesThePlace(const std::string& path) {
    const pid_t child = fork();
    if (child < 0) return testing::AssertionFailure() << "no child: " << std::strerror(errno);
    if (child == 0) {
        g_killAtRenameOnto = path.c_str();
        TPrefsDB db(true);
        _exit(3);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return testing::AssertionFailure() << "lost the child";
    if (!WIFSIGNALED(status))
        return testing::AssertionFailure()
               << "no rename onto the file; exit " << WEXITSTATUS(status);
    return testing::AssertionSuccess();
}

// Killed once the rescued file is complete but before it takes the damaged
// file's place, the game leaves the damaged file where it was: the next start
// rescues it again, every row that reads, and the half-done file is dropped.
TEST_F(TPrefsDBTest, AKillBeforeTheRescuedFileTakesItsPlaceLeavesTheDamagedFileToRescueAgain) {
    constexpr int32_t kPlayers = 4;
    MakeGameLikeDatabase(kPlayers);
    const FileLayout layout = LayoutOf(DatabasePath());
    std::string bytes = DatabaseBytes();
    // Every row of "users" is whole in its index too: nothing is lost.
    DamagePage(bytes, layout.rootPages.at("users"), 5);
    Write("user/prefsdb.dat", bytes);

    const std::string path = DatabasePath();
    ASSERT_TRUE(StartKilledBeforeTheRescueTakesThePlace(path));
    EXPECT_TRUE(DatabaseBytes() == bytes) << "the damaged file is still in its place";
    EXPECT_TRUE(ReadDisk("user/prefsdb.dat.damaged-1") == bytes);

    const size_t logged = LogText().size();
    {
        TPrefsDB db(true);
        ExpectGameLikeDatabase(db, kPlayers);
    }
    const std::string log = LogText().substr(logged);
    EXPECT_NE(log.find("started a new one with the " + std::to_string(TotalRows(layout)) + " rows"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("moved it to " + path + ".damaged-1"), std::string::npos)
        << "the same file is set aside under the same name: " << log;
    EXPECT_TRUE(ReadDisk("user/prefsdb.dat.damaged-1") == bytes);
    const std::set<std::string> expected = {"prefsdb.dat", "prefsdb.dat.damaged-1",
                                            "prefsdb.dat.lock"};
    EXPECT_EQ(UserFiles(m_root / "user"), expected);
}

// On a file system without hard links (vfat, exFAT) a damaged or foreign file
// moves to its ".damaged-N" name and the new file takes its place on disk, so
// that play is saved again, also where the file system takes no rename flags
// (FUSE exFAT); a kill before the new file is in place leaves the file moved
// aside, which the next start rescues.
TEST_F(TPrefsDBTest, WithoutHardLinksTheFileIsMovedAsideAndTheNewOneTakesItsPlace) {
    constexpr int32_t kPlayers = 4;
    enum Kind { kDamaged, kForeign, kKilledBeforeThePlace };
    const struct {
        const char* name;
        Kind kind;
        int32_t players; // found by the start that rescues
        bool renameFlags = true;
    } cases[] = {{"damaged", kDamaged, kPlayers},
                 {"damaged, no rename flags", kDamaged, kPlayers, false},
                 {"foreign", kForeign, 0},
                 {"killed before the new file is in place", kKilledBeforeThePlace, kPlayers}};
    const std::string path = DatabasePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_root / "user");
        std::filesystem::create_directories(m_root / "user");
        std::string bytes;
        if (c.kind == kForeign) {
            platform::SqliteDatabase other;
            ASSERT_TRUE(other.Open(path));
            ASSERT_TRUE(other.Exec("CREATE TABLE highscores(name TEXT, score INTEGER)"));
        } else {
            MakeGameLikeDatabase(kPlayers);
            bytes = DatabaseBytes();
            DamagePage(bytes, LayoutOf(path).rootPages.at("users"), 7);
            Write("user/prefsdb.dat", bytes);
        }
        bytes = DatabaseBytes();
        const testsupport::LinksFailingWith noHardLinks(EPERM);
        std::optional<testsupport::RenameFlagsRefused> noRenameFlags;
        if (!c.renameFlags) noRenameFlags.emplace();
        if (c.kind == kKilledBeforeThePlace) {
            ASSERT_TRUE(StartKilledBeforeTheRescueTakesThePlace(path));
            EXPECT_FALSE(Exists("user/prefsdb.dat")) << "moved, not linked";
        }
        const size_t logged = LogText().size();
        {
            TPrefsDB db(true);
            EXPECT_EQ(db.GetUserCount(), c.players);
            EXPECT_EQ(db.Keeping(), TPrefsKeeping::File);
            db.SetInt("level", 6, 0, true);
        }
        const std::string log = LogText().substr(logged);
        EXPECT_EQ(log.find("in memory"), std::string::npos) << log;
        EXPECT_TRUE(ReadDisk("user/prefsdb.dat.damaged-1") == bytes) << "moved aside as it was";
        const std::set<std::string> expected = {"prefsdb.dat", "prefsdb.dat.damaged-1",
                                                "prefsdb.dat.lock"};
        EXPECT_EQ(UserFiles(m_root / "user"), expected);
        TPrefsDB db(true);
        EXPECT_EQ(db.GetUserCount(), std::max(c.players, 1));
        EXPECT_EQ(db.GetInt("level", -1, 0), 6) << "saved in the file";
    }
}

// A start that finds no file, or an empty one, beside a copy set aside (as a
// kill in the middle of a rescue by an earlier version leaves them) rescues
// the copy set aside last, once.
TEST_F(TPrefsDBTest, AMissingOrEmptyFileBesideASetAsideCopyIsRescuedFromIt) {
    constexpr int32_t kPlayers = 4;
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        std::filesystem::remove_all(m_root / "user");
        std::filesystem::create_directories(m_root / "user");
        MakeGameLikeDatabase(kPlayers);
        const FileLayout layout = LayoutOf(DatabasePath());
        std::string bytes = DatabaseBytes();
        DamagePage(bytes, layout.rootPages.at("users"), 9);
        std::filesystem::remove(DatabasePath());
        if (empty) Write("user/prefsdb.dat", "");
        // The copy with the higher number is the older one: its last write tells.
        Write("user/prefsdb.dat.damaged-2", "older");
        Write("user/prefsdb.dat.damaged-1", bytes);
        const std::string older = m_root / "user/prefsdb.dat.damaged-2";
        std::filesystem::last_write_time(older, std::filesystem::last_write_time(older) -
                                                    std::chrono::hours(1));

        const size_t logged = LogText().size();
        for (int start = 0; start < 2; ++start) {
            TPrefsDB db(true);
            ExpectGameLikeDatabase(db, kPlayers);
        }
        const std::string log = LogText().substr(logged);
        const std::string line = DatabasePath() + " is missing or empty";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "rescued once: " << log;
        EXPECT_NE(log.find(DatabasePath() + ".damaged-1"), std::string::npos) << log;
        EXPECT_NE(log.find("with the " + std::to_string(TotalRows(layout)) + " rows"),
                  std::string::npos)
            << log;
        EXPECT_TRUE(ReadDisk("user/prefsdb.dat.damaged-1") == bytes) << "the copy is kept";
        EXPECT_EQ(ReadDisk("user/prefsdb.dat.damaged-2"), "older");
    }
}

// A damaged file in a folder the game may not write is left as it is; what
// can still be read of it lives in memory for the session, as for a file that
// cannot be written, and the game can tell the player so.
TEST_F(TPrefsDBTest, ADamagedFileInAFolderThatCannotBeWrittenIsRescuedIntoMemory) {
    constexpr int32_t kPlayers = 4;
    using std::filesystem::perms;
    const perms readOnly = perms::owner_read | perms::group_read | perms::others_read |
                           perms::owner_exec | perms::group_exec | perms::others_exec;
    std::filesystem::permissions(m_root.Path(), perms::all);
    MakeGameLikeDatabase(kPlayers);
    const FileLayout layout = LayoutOf(DatabasePath());
    std::string bytes = DatabaseBytes();
    DamagePage(bytes, layout.rootPages.at("users"), 12);
    Write("user/prefsdb.dat", bytes);
    std::filesystem::permissions(DatabasePath(), perms::all);
    std::filesystem::permissions(m_root / "user", readOnly);
    std::filesystem::create_directories(m_root / "log");
    std::filesystem::permissions(m_root / "log", perms::all);
    {
        testsupport::UnprivilegedScope unprivileged;
        OpenLog(Native("log").CStr());
        TPrefsDB db(true);
        ExpectGameLikeDatabase(db, kPlayers);
        EXPECT_EQ(db.Keeping(), TPrefsKeeping::Unwritable);
        db.SetInt("level", 5, 0, true);
        EXPECT_EQ(db.GetInt("level", -1, 0), 5);
    }
    std::filesystem::permissions(m_root / "user", perms::all);
    EXPECT_TRUE(DatabaseBytes() == bytes) << "left as it was";
    EXPECT_FALSE(Exists("user/prefsdb.dat.damaged-1"));
    const std::string log = LogText();
    const size_t line = log.find(DatabasePath() + " is damaged (");
    EXPECT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.find("the " + std::to_string(TotalRows(layout)) + " rows", line),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("in memory", line), std::string::npos) << log;
}

// Without the key the file is only read; a path that cannot even be looked at
// leaves the session without the file's values instead of ending the game.
TEST_F(TPrefsDBTest, AStartThatCannotLookAtThePathPlaysOnWithoutSaving) {
    using std::filesystem::perms;
    const struct {
        const char* name;
        bool unprivileged;
    } cases[] = {{"symbolic link loop", false}, {"folder it may not enter", true}};
    SetSetting("encryptionkey", "");
    std::filesystem::permissions(m_root.Path(), perms::all);
    std::filesystem::create_directories(m_root / "log");
    std::filesystem::permissions(m_root / "log", perms::all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::permissions(m_root / "user", perms::all);
        std::filesystem::remove_all(m_root / "user");
        std::filesystem::create_directories(m_root / "user");
        if (c.unprivileged)
            std::filesystem::permissions(m_root / "user", perms::owner_read | perms::group_read |
                                                              perms::others_read);
        else
            std::filesystem::create_symlink("prefsdb.dat", DatabasePath());
        {
            std::optional<testsupport::UnprivilegedScope> unprivileged;
            if (c.unprivileged) unprivileged.emplace();
            OpenLog(Native("log").CStr());
            TPrefsDB db(true);
            EXPECT_EQ(db.Keeping(), TPrefsKeeping::NoKey);
            EXPECT_EQ(db.GetUserCount(), 0);
            db.SetInt("level", 4, 0, true);
            EXPECT_EQ(db.GetInt("level", -1, 0), 4);
        }
        // The log starts again with each case.
        const std::string log = LogText();
        const std::string line = "ERROR: Cannot read the preferences database " + DatabasePath();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "one line: " << log;
    }
    std::filesystem::permissions(m_root / "user", perms::all);
}

// When the damage takes the rows of installations (the "install" table and
// its index), their players cannot be told apart: those of one such
// installation are this one's, as after any rescue; those of several stay
// where they are, nothing deleted, for no installation, and the log counts them.
TEST_F(TPrefsDBTest, PlayersOfSeveralLostInstallationsAreLeftUnclaimed) {
    const struct {
        const char* name;
        bool withB; // "kestrel-b" comes first, so that its id is the smaller
        int32_t playersOfA;
    } cases[] = {{"one installation", false, 2}, {"two installations", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_root / "user");
        std::filesystem::create_directories(m_root / "user");
        if (c.withB) {
            SetSetting("installkey", kInstallB);
            TPrefsDB db(true);
            db.SetString("name", "b0", 0, true);
            db.SetString("name", "b1", 1, true);
        }
        SetSetting("installkey", kInstallA);
        {
            TPrefsDB db(true);
            AddNamedPlayers(db, 2);
        }
        const FileLayout layout = LayoutOf(DatabasePath());
        std::string bytes = DatabaseBytes();
        DamagePage(bytes, layout.rootPages.at("install"), 3);
        DamagePage(bytes, layout.rootPages.at("sqlite_autoindex_install_1"), 4);
        Write("user/prefsdb.dat", bytes);

        const size_t logged = LogText().size();
        {
            TPrefsDB db(true);
            ASSERT_EQ(db.GetUserCount(), c.playersOfA);
            for (int32_t i = 0; i < c.playersOfA; ++i)
                EXPECT_EQ(db.GetString("name", "", i), KString::Printf("p%d", i));
        }
        const std::string log = LogText().substr(logged);
        const size_t unclaimed = log.find("players are left unclaimed");
        EXPECT_EQ(unclaimed != std::string::npos, c.withB) << log;
        if (c.withB) {
            EXPECT_NE(log.find("their 4 players are left unclaimed"), std::string::npos) << log;
            EXPECT_EQ(LayoutOf(DatabasePath()).rows.at("users"), 4) << "nothing deleted";
            // Neither the other installation nor a new one takes them later.
            for (const char* install : {kInstallB, "/opt/kestrel-c"}) {
                SetSetting("installkey", install);
                TPrefsDB db(true);
                EXPECT_EQ(db.GetUserCount(), 0) << install;
            }
            SetSetting("installkey", kInstallA);
        }
    }
}
