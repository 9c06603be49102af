#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/os/sqlitedatabase.h"
#include "tests/support/limitedfilesystem.h"
#include "tests/support/tempfolder.h"
#include "tests/support/unprivileged.h"

namespace {

bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool SameFile(const std::string& one, const std::string& other) {
    struct stat first, second;
    return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 &&
           first.st_ino == second.st_ino;
}

class SqliteFileNames : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("prefs.db", "database");
        folder.Write("prefs.db-journal", "journal");
    }

    platform::SqliteAside KeepAside() {
        return platform::SqliteDatabase::KeepAside(folder / "prefs.db", folder / "aside", error);
    }

    testsupport::TempFolder folder;
    std::string error;
};

// The file keeps its name and takes the new one too; its journal moves with
// the copy, so that nothing plays it back into a file put in its place.
TEST_F(SqliteFileNames, AFileKeptAsideStaysWhereItWasAndItsJournalMoves) {
    EXPECT_EQ(KeepAside(), platform::SqliteAside::Kept);
    EXPECT_EQ(folder.Read("prefs.db"), "database");
    EXPECT_TRUE(SameFile(folder / "prefs.db", folder / "aside"));
    EXPECT_FALSE(Exists(folder / "prefs.db-journal"));
    EXPECT_EQ(folder.Read("aside-journal"), "journal");
    // Again, as after a kill: the name it has already counts as kept.
    EXPECT_EQ(KeepAside(), platform::SqliteAside::Kept);
    EXPECT_EQ(error, "");
}

// Another file under the new name, or under its journal's, is never replaced,
// and nothing moves.
TEST_F(SqliteFileNames, ANameThatAnotherFileHoldsIsTaken) {
    for (const char* other : {"aside", "aside-journal"}) {
        SCOPED_TRACE(other);
        std::filesystem::remove(folder / "aside");
        std::filesystem::remove(folder / "aside-journal");
        folder.Write(other, "someone else's");
        EXPECT_EQ(KeepAside(), platform::SqliteAside::NameTaken);
        EXPECT_EQ(folder.Read(other), "someone else's");
        EXPECT_EQ(folder.Read("prefs.db-journal"), "journal");
        EXPECT_FALSE(SameFile(folder / "prefs.db", folder / "aside"));
    }
}

// Where the file system takes no hard links, the file and its journal move to
// the new name, also where it takes no rename flags (FUSE exFAT); another file
// under either name stays, and nothing moves.
TEST_F(SqliteFileNames, WithoutHardLinksTheFileMovesToItsNewName) {
    const struct {
        int linkError;
        bool renameFlags;
    } cases[] = {{EPERM, true}, {EOPNOTSUPP, true}, {ENOSYS, true}, {EPERM, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strerror(c.linkError)) +
                     (c.renameFlags ? "" : ", no rename flags"));
        std::filesystem::remove(folder / "aside");
        std::filesystem::remove(folder / "aside-journal");
        folder.Write("prefs.db", "database");
        folder.Write("prefs.db-journal", "journal");
        const testsupport::LinksFailingWith noHardLinks(c.linkError);
        std::optional<testsupport::RenameFlagsRefused> noRenameFlags;
        if (!c.renameFlags) noRenameFlags.emplace();
        EXPECT_EQ(KeepAside(), platform::SqliteAside::Kept) << this->error;
        EXPECT_FALSE(Exists(folder / "prefs.db"));
        EXPECT_FALSE(Exists(folder / "prefs.db-journal"));
        EXPECT_EQ(folder.Read("aside"), "database");
        EXPECT_EQ(folder.Read("aside-journal"), "journal");
        for (const char* other : {"aside", "aside-journal"}) {
            SCOPED_TRACE(other);
            std::filesystem::rename(folder / "aside", folder / "prefs.db");
            std::filesystem::rename(folder / "aside-journal", folder / "prefs.db-journal");
            folder.Write(other, "someone else's");
            EXPECT_EQ(KeepAside(), platform::SqliteAside::NameTaken);
            EXPECT_EQ(folder.Read(other), "someone else's");
            EXPECT_EQ(folder.Read("prefs.db"), "database");
            EXPECT_EQ(folder.Read("prefs.db-journal"), "journal");
            std::filesystem::remove(folder / other);
            EXPECT_EQ(KeepAside(), platform::SqliteAside::Kept) << this->error;
        }
    }
}

TEST_F(SqliteFileNames, AFolderThatTakesNoNameSaysWhy) {
    using std::filesystem::perms;
    // Only the folder stands in the way, not the rule against linking others' files.
    std::filesystem::permissions(folder / "prefs.db", perms::all);
    std::filesystem::permissions(folder.Path(), perms::owner_read | perms::owner_exec |
                                                    perms::others_read | perms::others_exec);
    platform::SqliteAside result;
    {
        testsupport::UnprivilegedScope unprivileged;
        result = KeepAside();
    }
    std::filesystem::permissions(folder.Path(), perms::owner_all);
    EXPECT_EQ(result, platform::SqliteAside::Failed);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_FALSE(Exists(folder / "aside"));
    EXPECT_EQ(folder.Read("prefs.db-journal"), "journal");
}

// A journal left beside the old file would be played back into the new one.
TEST_F(SqliteFileNames, AFilePutInPlaceReplacesTheOtherAndItsJournal) {
    folder.Write("new.db", "new");
    EXPECT_TRUE(platform::SqliteDatabase::PutInPlace(folder / "new.db", folder / "prefs.db", error))
        << error;
    EXPECT_EQ(folder.Read("prefs.db"), "new");
    EXPECT_FALSE(Exists(folder / "prefs.db-journal"));
    EXPECT_FALSE(Exists(folder / "new.db"));
}

constexpr char kSchema[] = "CREATE TABLE names(name TEXT); CREATE INDEX by_name ON names(name);"
                           "CREATE TABLE scores(score INTEGER)";
constexpr int kRows = 400;

int64_t CountRows(platform::SqliteDatabase& database, const char* table) {
    platform::SqliteStatement count =
        database.Prepare((std::string("SELECT count(*) FROM ") + table).c_str());
    return count.Step() == platform::SqliteStep::Row ? count.ColumnInt(0) : -1;
}

// A file made by the schema with rows over many pages, in the page size given.
void MakeDatabase(const std::string& path, int pageSize) {
    platform::SqliteDatabase database;
    ASSERT_TRUE(database.Open(path));
    ASSERT_TRUE(database.Exec(("PRAGMA page_size = " + std::to_string(pageSize)).c_str()));
    ASSERT_TRUE(database.Exec(kSchema));
    ASSERT_TRUE(database.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 400) INSERT INTO names SELECT printf('name %0100d', i) "
                              "FROM n; INSERT INTO scores SELECT rowid FROM names"));
}

// The header's page size is taken where it is whole (1 stands for 65536),
// the library's own where it is not.
TEST(SqliteRepair, AFileWithADamagedFirstPageReadsAgainWithANewOne) {
    const struct {
        int pageSize;
        size_t begin, end; // the bytes damaged
    } cases[] = {{1024, 100, 1024}, {65536, 100, 65536}, {4096, 0, 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageSize);
        testsupport::TempFolder folder;
        MakeDatabase(folder / "file.db", c.pageSize);
        std::string bytes = folder.Read("file.db");
        std::mt19937 random(7);
        for (size_t i = c.begin; i < c.end; ++i)
            bytes[i] = static_cast<char>(random());
        folder.Write("file.db", bytes);

        platform::SqliteDatabase damaged;
        EXPECT_FALSE(damaged.OpenDamaged(folder / "file.db") && damaged.HasSchemaOf(kSchema));
        platform::SqliteDatabase repaired;
        ASSERT_TRUE(repaired.OpenWithFirstPageOf(folder / "file.db", kSchema))
            << repaired.LastErrorText();
        EXPECT_TRUE(repaired.HasSchemaOf(kSchema));
        EXPECT_FALSE(repaired.HasSchemaOf("CREATE TABLE names(name TEXT)"));
        EXPECT_EQ(CountRows(repaired, "names"), kRows);
        EXPECT_EQ(CountRows(repaired, "scores"), kRows);
        EXPECT_TRUE(repaired.CheckIntegrity()) << repaired.LastErrorText();
        EXPECT_EQ(folder.Read("file.db"), bytes) << "the file is only read";
    }
}

TEST(SqliteRepair, AHeaderTextPutBackOpensTheFileAsItWas) {
    testsupport::TempFolder folder;
    MakeDatabase(folder / "file.db", 4096);
    platform::SqliteDatabase database;
    EXPECT_FALSE(database.OpenWithHeaderTextPutBack(folder / "file.db")) << "nothing to put back";
    std::string bytes = folder.Read("file.db");
    bytes.replace(0, 16, "Not a database!!");
    folder.Write("file.db", bytes);
    EXPECT_FALSE(database.OpenDamaged(folder / "file.db"));
    ASSERT_TRUE(database.OpenWithHeaderTextPutBack(folder / "file.db"));
    EXPECT_TRUE(database.HasSchemaOf(kSchema));
    EXPECT_EQ(CountRows(database, "names"), kRows);
    EXPECT_TRUE(database.CheckIntegrity()) << database.LastErrorText();
}

} // namespace
