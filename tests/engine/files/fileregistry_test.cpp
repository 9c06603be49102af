/*
 * Checks how ResolvePath turns virtual names into real locations and what the file registry
 * remembers. It also covers how the exclusion list is parsed and cleared, how NextRegisteredFile
 * walks registered names, and how ScanAssetFolder fills the registry. Asset names match
 * case-blind, with or without an "assets" prefix. "user:", "common:" and "desktop:" names map into
 * the fixture's folders and are remembered only once resolved, while "::" names stay native and
 * are never remembered. The last tests cover scans and ".." segments that would lead out of a
 * folder.
 */
#include "engine/files/fileregistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/assetfolders.h"
#include "engine/files/exclusionlist.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

class FileRegistryTest : public FileTreeTest {
protected:
    // Every name NextRegisteredFile walks through.
    static std::vector<std::string> Walk(const char* prefix, bool recursive) {
        // NextRegisteredFile takes the previous name in current (empty to begin) and replaces it
        // with the next match until it returns false, so the vector keeps the order the registry
        // yields.
        std::vector<std::string> names;
        KString current;
        while (NextRegisteredFile(prefix, current, recursive))
            names.push_back(current.CStr());
        return names;
    }
};

// ScanAssetFolder registers names relative to the assets folder, and the key "images\\b.png" is
// planted by hand to test backslash matching.
TEST_F(FileRegistryTest, AssetNamesResolveCaseBlindAndThroughTheAssetsPrefix) {
    Write("assets/Images/A.png", "loose");
    GetFileRegistry()["images\\b.png"] = "backslash";
    ScanAssetFolder("assets", "");
    const std::string loose = "assets/Images/A.png";
    struct Case {
        const char* path;
        std::string expected;
    };
    // Only the backslash right after "assets" is turned into a slash: the next case fails, while a
    // key that itself holds a backslash still matches. "assetsX" is no prefix, and "assets" alone
    // names nothing.
    const Case cases[] = {
        {"images/a.png", loose},
        {"ASSETS/Images/A.PNG", loose},
        {"assets\\images/a.png", loose},
        {"assets\\images\\a.png", ""}, // later backslashes are not translated
        {"assets/images\\b.png", "backslash"},
        {"assetsX/images/a.png", ""},
        {"assets", ""},
        {"images/missing.png", ""},
        {"a.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The second argument true asks for a location to read; the tests below pass false to get
        // a location for writing, which may not exist yet.
        EXPECT_STREQ(ResolvePath(c.path, true).CStr(), c.expected.c_str());
    }
    EXPECT_EQ(ReadAll("Images/A.PNG"), "loose");
}

// A missing user file fails for reading and is not stored. A write resolves it keeping the given
// case, and stores it under the lower-case key, so the later mixed-case read is answered from the
// registry.
TEST_F(FileRegistryTest, UserFolderPathsAreTestedOnceAndThenRemembered) {
    const KString expected = Native("user") + KString("/Save.dat");
    EXPECT_TRUE(ResolvePath("user:Save.dat", true).IsEmpty()) << "missing file";
    EXPECT_EQ(GetFileRegistry().count("user:save.dat"), 0u) << "failures are not remembered";
    EXPECT_STREQ(ResolvePath("user:Save.dat", false).CStr(), expected.CStr());
    EXPECT_STREQ(ResolvePath("USER:save.dat", true).CStr(), expected.CStr())
        << "answered from the registry without a disk test";

    Write("common/shared.txt", "c");
    EXPECT_STREQ(ResolvePath("common:shared.txt", true).CStr(),
                 (Native("common") + KString("/shared.txt")).CStr());
    EXPECT_STREQ(ResolvePath("desktop:new.txt", false).CStr(),
                 (Native("desktop") + KString("/new.txt")).CStr());
}

TEST_F(FileRegistryTest, ReadOnlyUserFileDoesNotResolveForReading) {
    // Root can write any file, so this check is skipped when running as root.
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file, so read-only cannot be set up";
    Write("user/locked.dat", "x");
    std::filesystem::permissions(m_root / "user/locked.dat", std::filesystem::perms::owner_read);
    // A user file that may only be read does not resolve for reading.
    EXPECT_TRUE(ResolvePath("user:locked.dat", true).IsEmpty());
}

// With empty folder names, user and desktop names must resolve to nothing, so even a write cannot
// open.
TEST_F(FileRegistryTest, EmptyFolderNeverResolvesToTheRoot) {
    SetUserFolders("", "", "");
    EXPECT_TRUE(ResolvePath("user:save.dat", false).IsEmpty());
    EXPECT_TRUE(ResolvePath("desktop:x.txt", false).IsEmpty());
    TFile file;
    EXPECT_FALSE(file.Open("user:save.dat", kFileWrite));
}

// "::" names are checked on disk as given, with their case kept. They resolve only while the file
// exists and never enter the registry.
TEST_F(FileRegistryTest, NativePathsAreNeverRemembered) {
    Write("assets/Settings.xml", "<x/>");
    EXPECT_STREQ(ResolvePath("::assets/Settings.xml", true).CStr(), "assets/Settings.xml");
    EXPECT_TRUE(ResolvePath("::assets/settings.xml", true).IsEmpty())
        << "file names on disk keep their case";
    std::filesystem::remove(m_root / "assets/Settings.xml");
    EXPECT_TRUE(ResolvePath("::assets/Settings.xml", true).IsEmpty());
    EXPECT_TRUE(GetFileRegistry().empty());
}

// Exclusion is case-blind and blocks only reading; a write still resolves, and the name it stores
// then also resolves for reading.
TEST_F(FileRegistryTest, ExcludedNamesDoNotResolveForReading) {
    Write("user/secret.txt", "x");
    EXPECT_FALSE(ReadExcludeList("User:Secret.txt", true));
    EXPECT_FALSE(IsNotExcluded("user:secret.txt"));
    EXPECT_TRUE(ResolvePath("user:secret.txt", true).IsEmpty());
    EXPECT_FALSE(ResolvePath("user:secret.txt", false).IsEmpty());
    EXPECT_FALSE(ResolvePath("user:secret.txt", true).IsEmpty()) << "remembered by the write";
}

TEST_F(FileRegistryTest, ExcludeListTokensAndClearing) {
    // Tokens are split on tabs, line breaks and spaces and stored lower-case; true adds them and
    // false removes them.
    EXPECT_FALSE(ReadExcludeList("a.png\tB.PNG\r\nc.png  d.png", true));
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        EXPECT_FALSE(IsNotExcluded(name));
    EXPECT_FALSE(ReadExcludeList("c.png", false));
    EXPECT_TRUE(IsNotExcluded("c.png"));
    // "-*" clears everything before it and makes ReadExcludeList return true; the tokens after it
    // are added again.
    EXPECT_TRUE(ReadExcludeList("e.png -* f.png", true));
    EXPECT_TRUE(IsNotExcluded("a.png"));
    EXPECT_TRUE(IsNotExcluded("e.png"));
    EXPECT_FALSE(IsNotExcluded("f.png")) << "tokens after the clearing one count again";
    EXPECT_FALSE(ReadExcludeList("", true));
}

// Scan prefixes are stored lower-case, so "User:" yields "user:" names. A non-recursive walk lists
// only direct children, and the prefix matches case-blind, with or without a trailing slash.
TEST_F(FileRegistryTest, NextRegisteredFileWalksOneFolderOrTheWholeTree) {
    Write("user/a.txt", "");
    Write("user/dir/b.txt", "");
    Write("user/dir/deeper/c.txt", "");
    Write("common/z.txt", "");
    Write("assets/images/x.png", "");
    Write("assets/root.txt", "");
    ScanAssetFolder(Native("user"), "User:");
    ScanAssetFolder(Native("common"), "common:");
    ScanAssetFolder("assets", "");

    using Names = std::vector<std::string>;
    EXPECT_EQ(Walk("user:", false), Names({"user:a.txt"}));
    EXPECT_EQ(Walk("USER:", true),
              Names({"user:a.txt", "user:dir/b.txt", "user:dir/deeper/c.txt"}));
    EXPECT_EQ(Walk("images", false), Names({"images/x.png"}));
    EXPECT_EQ(Walk("images/", false), Names({"images/x.png"}));
    EXPECT_EQ(Walk("nothing:", true), Names());
}

// The scan skips ".svn" and "CVS" folders and any folder whose name is excluded; keys are
// lower-case, and values are the native paths.
TEST_F(FileRegistryTest, ScanSkipsVersionControlFoldersAndExcludedTrees) {
    Write("assets/.svn/entries", "");
    Write("assets/CVS/.cvs/x", "");
    Write("assets/skip/inner.txt", "");
    Write("assets/keep/inner.txt", "");
    ReadExcludeList("skip", true);
    ScanAssetFolder("assets", "");
    TFileRegistry& registry = GetFileRegistry();
    EXPECT_EQ(registry.count(".svn/entries"), 0u);
    EXPECT_EQ(registry.count("cvs/.cvs/x"), 0u);
    EXPECT_EQ(registry.count("skip/inner.txt"), 0u);
    EXPECT_STREQ(registry["keep/inner.txt"].CStr(), "assets/keep/inner.txt");
}

// Three links lead back to folders already scanned, so none is followed and only the two real
// files are registered. The log gets a single line for the whole scan.
TEST_F(FileRegistryTest, LinksBackIntoTheTreeAreNotFollowed) {
    Write("user/save.dat", "");
    Write("user/sub/deep.dat", "");
    OpenLog(Native("log").CStr());
    std::filesystem::create_directory_symlink(".", m_root / "user/here");
    std::filesystem::create_directory_symlink(".", m_root / "user/again");
    std::filesystem::create_directory_symlink("..", m_root / "user/sub/up");
    ScanAssetFolder(Native("user"), "user:");
    OpenLog(nullptr);
    TFileRegistry& registry = GetFileRegistry();
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry.count("user:save.dat"), 1u);
    EXPECT_EQ(registry.count("user:sub/deep.dat"), 1u);
    const std::string log = ReadDisk("log/logfile.txt");
    EXPECT_NE(log.find("leads back to a folder already scanned"), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.rfind('\n')) << "one line for the whole scan: " << log;
}

// A loader tries several names for one file, so the refusal itself is
// silent: the loader's one line names the file and takes the reason.
TEST_F(FileRegistryTest, DotDotThatLeavesItsFolderIsRefusedAndTheReasonIsGivenToTheCaller) {
    Write("secret.txt", "outside");
    Write("user/save.dat", "inside");
    Write("user/sub/deep.dat", "inside");
    Write("common/sub/shared.dat", "inside");
    OpenLog(Native("log").CStr());
    struct Case {
        const char* path;
        bool forReading, forWriting;
        const char* reason;
    };
    // Segments are followed in order: "user:./../secret.txt" stays at the root on "." and then
    // leaves it on "..". "common:sub/./../sub/shared.dat" returns to the root and goes back into
    // sub, so it stays inside. The reason names the prefix in lower case even for "USER:", and is
    // empty whenever the path stays inside.
    const Case cases[] = {
        {"user:../secret.txt", false, false, ": \"..\" leads out of user:"},
        {"USER:../../../../etc/shadow", false, false, ": \"..\" leads out of user:"},
        {"user:./../secret.txt", false, false, ": \"..\" leads out of user:"},
        {"common:sub/../../secret.txt", false, false, ": \"..\" leads out of common:"},
        {"desktop:..", false, false, ": \"..\" leads out of desktop:"},
        {"user:sub/../save.dat", true, true, ""},
        {"common:sub/./../sub/shared.dat", true, true, ""},
        // A name that only begins with dots stays inside; it is missing, so
        // only writing resolves it.
        {"user:..save.dat", false, true, ""},
        {"user:missing.dat", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(!ResolvePath(c.path, true).IsEmpty(), c.forReading);
        EXPECT_EQ(!ResolvePath(c.path, false).IsEmpty(), c.forWriting);
        EXPECT_STREQ(UnresolvableReason(c.path).CStr(), c.reason);
    }
    // A refused path is not remembered, and nothing is written outside.
    EXPECT_EQ(GetFileRegistry().count("user:../secret.txt"), 0u);
    // A write through ".." fails too, and no file appears outside the user folder.
    TFile file;
    EXPECT_FALSE(file.Open("user:../written.txt", kFileWrite));
    EXPECT_FALSE(Exists("written.txt"));
    OpenLog(nullptr);
    // The refusals were silent, so the log must not mention the refused file.
    EXPECT_EQ(ReadDisk("log/logfile.txt").find("secret"), std::string::npos);
}
