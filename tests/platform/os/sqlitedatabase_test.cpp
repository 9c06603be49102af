#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/os/failurereport.h"
#include "platform/os/sqlitedatabase.h"
#include "tests/support/tempfolder.h"

namespace {

std::vector<std::string> g_lines;

void Collect(const char* line) {
    g_lines.emplace_back(line);
}

bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

class SqliteMoveAside : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        platform::SetFailureSink(Collect);
        folder.Write("prefs.db", "not a database");
        folder.Write("prefs.db-journal", "journal");
    }
    void TearDown() override { platform::SetFailureSink(nullptr); }

    testsupport::TempFolder folder;
};

TEST_F(SqliteMoveAside, TheJournalGoesWithTheFile) {
    EXPECT_TRUE(platform::SqliteDatabase::MoveAside(folder / "prefs.db", folder / "aside"));
    EXPECT_FALSE(Exists(folder / "prefs.db"));
    EXPECT_FALSE(Exists(folder / "prefs.db-journal"));
    EXPECT_EQ(folder.Read("aside"), "not a database");
    EXPECT_EQ(folder.Read("aside-journal"), "journal");
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(SqliteMoveAside, AJournalThatCannotFollowLeavesEverythingWhereItWas) {
    folder.Write("aside-journal", "someone else's");
    EXPECT_FALSE(platform::SqliteDatabase::MoveAside(folder / "prefs.db", folder / "aside"));
    EXPECT_EQ(folder.Read("prefs.db"), "not a database");
    EXPECT_EQ(folder.Read("prefs.db-journal"), "journal");
    EXPECT_FALSE(Exists(folder / "aside"));
    EXPECT_EQ(folder.Read("aside-journal"), "someone else's");
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("prefs.db-journal"), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[0].find("File exists"), std::string::npos) << g_lines[0];
}

} // namespace
