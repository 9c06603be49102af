#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/os/sqlitedatabase.h"
#include "tests/support/failurelines.h"
#include "tests/support/tempfolder.h"

namespace {

bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

class SqliteMoveAside : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("prefs.db", "not a database");
        folder.Write("prefs.db-journal", "journal");
    }

    testsupport::TempFolder folder;
    testsupport::FailureLines failures;
};

TEST_F(SqliteMoveAside, TheJournalGoesWithTheFile) {
    EXPECT_TRUE(platform::SqliteDatabase::MoveAside(folder / "prefs.db", folder / "aside"));
    EXPECT_FALSE(Exists(folder / "prefs.db"));
    EXPECT_FALSE(Exists(folder / "prefs.db-journal"));
    EXPECT_EQ(folder.Read("aside"), "not a database");
    EXPECT_EQ(folder.Read("aside-journal"), "journal");
    EXPECT_TRUE(failures.Lines().empty());
}

TEST_F(SqliteMoveAside, AJournalThatCannotFollowLeavesEverythingWhereItWas) {
    folder.Write("aside-journal", "someone else's");
    EXPECT_FALSE(platform::SqliteDatabase::MoveAside(folder / "prefs.db", folder / "aside"));
    EXPECT_EQ(folder.Read("prefs.db"), "not a database");
    EXPECT_EQ(folder.Read("prefs.db-journal"), "journal");
    EXPECT_FALSE(Exists(folder / "aside"));
    EXPECT_EQ(folder.Read("aside-journal"), "someone else's");
    ASSERT_EQ(failures.Lines().size(), 1u);
    const std::string& line = failures.Lines()[0];
    EXPECT_NE(line.find("prefs.db-journal"), std::string::npos) << line;
    EXPECT_NE(line.find("File exists"), std::string::npos) << line;
}

} // namespace
