/*
 * Checks TDirectoryList, which walks the entries of one folder. Next returns one name per call and
 * false once done. Without the out-flag it yields only files. With the flag it also yields folders
 * and says which entries are folders. The fixture writes a plain file, a dot-named file and a sub
 * folder holding its own file. The expected sets show that dot names come back, "." and ".." never
 * do, inner.txt is not reached, and a trailing slash changes nothing.
 */
#include "engine/base/directorylist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {
// Two files and a folder (which holds a file of its own).
class DirectoryListTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("one.txt", "1");
        folder.Write(".hidden", "2");
        folder.Write("sub/inner.txt", "3");
    }
    testsupport::TempFolder folder;
};

// Collects names until the first false from Next, so the set holds a single pass.
std::set<std::string> Files(TDirectoryList& list) {
    std::set<std::string> names;
    KString name;
    while (list.Next(name))
        names.insert(name.CStr());
    return names;
}

// The map records, for each name, the folder flag that Next wrote.
std::map<std::string, bool> Entries(TDirectoryList& list) {
    std::map<std::string, bool> entries;
    KString name;
    bool isFolder = false;
    while (list.Next(name, &isFolder))
        entries[name.CStr()] = isFolder;
    return entries;
}
} // namespace

TEST_F(DirectoryListTest, FilesOnlyOrEverythingWithTheFlag) {
    for (const std::string& path : {folder.Path(), folder.Path() + "/"}) {
        SCOPED_TRACE(path);
        TDirectoryList files(KString(path.c_str()));
        EXPECT_EQ(Files(files), (std::set<std::string>{"one.txt", ".hidden"}));
        TDirectoryList all(KString(path.c_str()));
        EXPECT_EQ(Entries(all), (std::map<std::string, bool>{
                                    {"one.txt", false}, {".hidden", false}, {"sub", true}}));
        KString name("unchanged");
        EXPECT_FALSE(all.Next(name)); // stays exhausted
    }
}

// The folder link counts as a folder and the file link as a file, following their targets.
TEST_F(DirectoryListTest, LinksCountAsWhatTheyPointTo) {
    std::filesystem::create_directory_symlink(folder / "sub", folder / "sublink");
    std::filesystem::create_symlink(folder / "one.txt", folder / "filelink");
    TDirectoryList list(KString(folder.Path().c_str()));
    const auto entries = Entries(list);
    EXPECT_TRUE(entries.at("sublink"));
    EXPECT_FALSE(entries.at("filelink"));
}

// An empty path and a missing folder both give no entries and no failure. Begin on the same object
// reopens it, and a second Begin on the same folder restarts the walk.
TEST_F(DirectoryListTest, BeginReopensAndUnreadableFoldersGiveNothing) {
    TDirectoryList list(KString(""));
    KString name;
    EXPECT_FALSE(list.Next(name));
    list.Begin(KString((folder / "missing").c_str()));
    EXPECT_FALSE(list.Next(name));
    list.Begin(KString((folder / "sub").c_str()));
    EXPECT_TRUE(list.Next(name));
    EXPECT_STREQ(name.CStr(), "inner.txt");
    list.Begin(KString((folder / "sub").c_str())); // from the beginning again
    EXPECT_EQ(Files(list), (std::set<std::string>{"inner.txt"}));
}
