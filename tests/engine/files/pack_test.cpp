/*
 * Exercises packs: files in the assets folder that InitAssetFolders or OpenPack load into the
 * registry, whose entries then open through TFile. The tests check precedence between packs and
 * loose files, and how the "final.txt" exclusion list keeps packed copies. They also check
 * settings that change what is scanned and how damaged pack directories are handled. Finally they
 * check that entry reads stay within their bytes and that a reopened pack keeps its slot.
 */
#include "engine/files/pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/files/assetfolders.h"
#include "engine/files/flatfilemap.h"
#include "tests/engine/files/filetree.h"
#include "tests/support/packbuilder.h"

using namespace KS50;
using testsupport::AppendPackEntry;
using testsupport::BuildPack;
using testsupport::PackHeader;

class PackTest : public LoggedFileTreeTest {
protected:
    // Lines of the log that mention the text.
    int LogLinesWith(const std::string& text) const {
        // Counts every occurrence, including overlapping ones, so the result equals a line count
        // only when each line names the text once.
        const std::string log = ReadDisk("log/logfile.txt");
        int lines = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++lines;
        return lines;
    }
};

// Pack b overrides pack a for x.png, and a loose file beats both packs for y.png. Lookup is
// case-blind and accepts the "ASSETS/" prefix, and packed entries resolve to locations starting
// with '@'.
TEST_F(PackTest, LaterPacksAndLooseFilesWin) {
    Write("assets/a.qxp", BuildPack({{"images/x.png", "from a"},
                                     {"Images/Y.PNG", "y from a"},
                                     {"only/a.txt", "only a"}}));
    Write("assets/b.qxp", BuildPack({{"images/x.png", "from b"}, {"images/y.png", "y from b"}}));
    Write("assets/images/y.png", "loose y");
    InitAssetFolders();
    EXPECT_EQ(ReadAll("images/x.png"), "from b");
    EXPECT_EQ(ReadAll("ASSETS/IMAGES/X.PNG"), "from b");
    EXPECT_EQ(ReadAll("images/y.png"), "loose y");
    EXPECT_EQ(ReadAll("only/a.txt"), "only a");
    EXPECT_EQ(ResolvePath("images/x.png", true).At(0), '@');
}

// Names listed in final.txt keep the packed copy even though loose files exist.
TEST_F(PackTest, ExclusionListKeepsThePackedFile) {
    Write("assets/a.qxp", BuildPack({{"images/y.png", "packed"}, {"images/z.png", "packed z"}}));
    Write("assets/images/y.png", "loose");
    Write("assets/images/z.png", "loose z");
    Write("final.txt", "images/y.png\nimages/z.png");
    InitAssetFolders();
    EXPECT_EQ(ReadAll("images/y.png"), "packed");
    EXPECT_EQ(ReadAll("images/z.png"), "packed z");

    // Reset clears the registry and exclusion list so the second InitAssetFolders starts fresh.
    Reset();
    Write("final.txt", "images/y.png -* images/z.png");
    InitAssetFolders();
    EXPECT_EQ(ReadAll("images/y.png"), "loose") << "\"-*\" cleared the list";
    EXPECT_EQ(ReadAll("images/z.png"), "packed z");
}

// With "prevue" set, final.txt is not applied, so the loose file wins. The setting is put back so
// later tests are unaffected.
TEST_F(PackTest, PreviewBuildsReadTheirOwnExclusionList) {
    Write("assets/a.qxp", BuildPack({{"y.png", "packed"}}));
    Write("assets/y.png", "loose");
    Write("final.txt", "y.png");
    SetSetting("prevue", "1");
    InitAssetFolders();
    SetSetting("prevue", "0");
    EXPECT_EQ(ReadAll("y.png"), "loose");
}

// Only the lower-case ".qxp" mark counts, even inside "data.qxp.old". A ".qxp" name without pack
// content stays a loose file, and nothing is logged for any of these, including the empty pack.
TEST_F(PackTest, OnlyNamesContainingTheMarkAreTakenForPacks) {
    Write("assets/notes.qxp.txt", "just text, no magic");
    Write("assets/DATA.QXP", BuildPack({{"upper.txt", "u"}}));
    Write("assets/data.qxp.old", BuildPack({{"old.txt", "o"}}));
    Write("assets/empty.qxp", PackHeader(0));
    InitAssetFolders();
    EXPECT_EQ(ReadAll("old.txt"), "o");
    EXPECT_EQ(ReadAll("upper.txt"), "<closed>");
    EXPECT_EQ(ReadAll("notes.qxp.txt"), "just text, no magic") << "still a loose file";
    EXPECT_EQ(LogLinesWith("qxp"), 0);
}

// User and common folders are registered under lower-case prefixed names. With "activex" set, the
// user folder is not scanned at all.
TEST_F(PackTest, UserFolderScanRegistersPrefixedNames) {
    Write("user/Saves/Slot1.dat", "one");
    Write("common/shared.txt", "two");
    InitAssetFolders();
    EXPECT_EQ(ReadAll("user:saves/slot1.dat"), "one");
    EXPECT_EQ(ReadAll("common:shared.txt"), "two");

    Reset();
    SetSetting("activex", "1");
    InitAssetFolders();
    SetSetting("activex", "0");
    EXPECT_EQ(GetFileRegistry().count("user:saves/slot1.dat"), 0u);
}

TEST_F(PackTest, DamagedDirectoriesRegisterOnlyWholeEntries) {
    const std::string data = "0123456789";
    struct Case {
        const char* name;
        std::string pack;
        bool damaged;
    };
    // Entry "good" always lies at offset 0, length 4 ("QXPK").
    std::string truncated = PackHeader(3);
    AppendPackEntry(truncated, "good", 0, 4);
    AppendPackEntry(truncated, "cut", 0, 4);
    truncated.resize(truncated.size() - 3);
    // Outside: one entry starts past the end, one is far too long, and one has an offset plus
    // length that passes 32 bits (0xFFFFFFF0 + 0x20).
    std::string outside = PackHeader(4);
    AppendPackEntry(outside, "good", 0, 4);
    AppendPackEntry(outside, "past", 1000, 4);
    AppendPackEntry(outside, "long", 0, 0x7FFFFFFF);
    AppendPackEntry(outside, "wrap", 0xFFFFFFF0u, 0x20);
    // A count far above the entries present still registers "good" and is logged as damage. A
    // count with the top bit set registers nothing and logs nothing. A header cut to five bytes is
    // logged.
    std::string countTooLarge = PackHeader(0x7FFFFFFF);
    AppendPackEntry(countTooLarge, "good", 0, 4);
    std::string negativeCount = PackHeader(0x80000000u);
    AppendPackEntry(negativeCount, "never", 0, 4);
    const Case cases[] = {
        {"truncated.qxp", truncated, true}, {"outside.qxp", outside, true},
        {"count.qxp", countTooLarge, true}, {"negative.qxp", negativeCount, false},
        {"header.qxp", "QXPK\x01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Write(std::string("assets/") + c.name, c.pack);
        OpenPack(GetFileRegistry(), KString("::assets/") + c.name);
        // The pack file is removed before reading, yet "good" still reads, so the opened pack's
        // bytes stay available.
        std::filesystem::remove(m_root / (std::string("assets/") + c.name));
        const bool hasGood = c.pack.find("good") != std::string::npos;
        EXPECT_EQ(ReadAll("good"), hasGood ? "QXPK" : "<closed>");
        for (const char* bad : {"cut", "past", "long", "wrap", "never"})
            EXPECT_EQ(GetFileRegistry().count(bad), 0u) << bad;
        // Each damaged pack gets exactly one log line naming it.
        EXPECT_EQ(LogLinesWith(c.name), c.damaged ? 1 : 0);
    }
}

// Entry "abc" sits just before "XYZ". Seeking to 3 leaves Eof clear until a read returns nothing,
// and unget then steps back to 2 so the next read returns 'c'. Seeking from 2 by -1 and -5 clamps
// at 0, and 10 past the end clamps at 3.
TEST_F(PackTest, EntryReadsSeeksAndUngetsWithinItsBytes) {
    Write("assets/a.qxp", BuildPack({{"e.bin", "abc"}, {"next.bin", "XYZ"}}));
    InitAssetFolders();
    TFile file;
    ASSERT_TRUE(file.Open("e.bin", kFileRead));
    EXPECT_EQ(file.Size(), 3);
    EXPECT_EQ(file.GetBuffer(), nullptr);
    EXPECT_EQ(file.Write("q", 1), 0);
    char bytes[8] = {};
    file.Seek(3, kSeekStart);
    EXPECT_FALSE(file.Eof());
    EXPECT_EQ(file.Read(bytes, 1), 0);
    EXPECT_TRUE(file.Eof());
    file.UngetChar();
    EXPECT_FALSE(file.Eof());
    EXPECT_EQ(file.Read(bytes, 8), 1);
    EXPECT_EQ(bytes[0], 'c');
    file.Seek(-1, kSeekCurrent);
    file.Seek(-5, kSeekCurrent);
    EXPECT_EQ(file.Tell(), 0);
    file.Seek(10, kSeekEnd);
    EXPECT_EQ(file.Tell(), 3);
    EXPECT_EQ(file.Read(bytes, 8), 0) << "never reads into the next entry";
}

TEST_F(PackTest, EntriesOfAnUnmappedPackFailAndLeaveTheHandleClosed) {
    Write("assets/gone.qxp", BuildPack({{"gone.txt", "here"}}));
    // A missing pack is reopened at the same path: the registry still points "gone.txt" at that
    // slot, but the slot has no bytes left.
    OpenPack(GetFileRegistry(), "::assets/gone.qxp");
    EXPECT_EQ(ReadAll("gone.txt"), "here");
    // Re-opening a pack path that has vanished closes its slot's mapping.
    std::filesystem::remove(m_root / "assets/gone.qxp");
    OpenPack(GetFileRegistry(), "::assets/gone.qxp");
    const KString location = ResolvePath("gone.txt", true);
    TFile file;
    EXPECT_FALSE(file.Open("gone.txt", kFileRead));
    EXPECT_FALSE(file.IsOpen());
    // One log line names the entry's location.
    EXPECT_EQ(LogLinesWith(std::string("error reading ") + location.CStr() + " from flat file"), 1);

    TFlatFileMap entry;
    // Malformed '@' names fail and leave the map at end of file: an unused slot, missing parts
    // after the slot, and a non-numeric or negative slot.
    for (const char* bad : {"@99999:0,1", "@0", "@0:0", "@x:0,1", "@-1:0,1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(entry.Open(bad, kFileRead));
        EXPECT_TRUE(entry.IsEof());
    }
}

TEST_F(PackTest, ReopeningAPackReusesItsSlot) {
    Write("assets/a.qxp", BuildPack({{"v.txt", "one"}}));
    OpenPack(GetFileRegistry(), "::assets/a.qxp");
    const KString first = ResolvePath("v.txt", true);
    Write("assets/a.qxp", BuildPack({{"v.txt", "two!"}}));
    OpenPack(GetFileRegistry(), "::assets/a.qxp");
    const KString second = ResolvePath("v.txt", true);
    // The text before the first ':' names the slot, so equal prefixes show the reopened pack kept
    // its slot while serving the new content.
    EXPECT_EQ(first.Mid(0, first.FindChar(':')), second.Mid(0, second.FindChar(':')));
    EXPECT_EQ(ReadAll("v.txt"), "two!");
}
