/*
 * Exercises TFile over each of its sources: an unopened handle, the "buffer:" scratch file,
 * registered memory blocks and disk files under the fixture's user folders, plus the C-style
 * wrappers and FileAccessible. Each test runs in FileTreeTest's fresh working folder, so files and
 * registrations from one test never reach the next. Together the tests pin down one shared
 * contract. In-memory sources clamp Seek into the range from zero to the size. A short read sets
 * Eof, and UngetChar or an in-range seek clears it. Sources that cannot be written report zero
 * bytes written.
 */
#include "engine/files/file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/files/fileapi.h"
#include "engine/files/fileregistry.h"
#include "engine/files/memoryfile.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {
// kBlockSize counts only the ten digits, not the terminating null, so reading back into a
// zero-filled buffer still compares as a C string.
constexpr char kBlock[] = "0123456789";
constexpr int32_t kBlockSize = 10;

// One seek check: seek to start, then Seek(offset, origin) must leave Tell at expected; for
// example {4, -3, kSeekEnd} gives 10 - 3 = 7, and {4, 99, kSeekCurrent} gives 103, clamped to 10.
struct SeekCase {
    int32_t start;
    int32_t offset;
    int32_t origin;
    int32_t expected;
};
// Origins: 0 current, 1 start, 2 end; anything else keeps the position.
const SeekCase kInMemorySeeks[] = {
    {0, -1, kSeekCurrent, 0}, {0, 10, kSeekEnd, kBlockSize},
    {4, 3, kSeekCurrent, 7},  {4, 3, kSeekStart, 3},
    {4, -3, kSeekEnd, 7},     {4, 99, kSeekCurrent, kBlockSize},
    {4, -99, kSeekStart, 0},  {4, 2, 7, 4},
};
} // namespace

class TFileTest : public FileTreeTest {};

// A default-constructed TFile answers every query with a neutral value and moves no bytes, and a
// name that is neither registered nor on disk fails to open and leaves it closed.
TEST_F(TFileTest, ClosedHandleAnswersNeutrally) {
    TFile file;
    char byte = 0;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Size(), 0);
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.Read(&byte, 1), 0);
    EXPECT_EQ(file.Write(&byte, 1), 0);
    EXPECT_EQ(file.GetBuffer(), nullptr);
    EXPECT_FALSE(file.Open("nothing/registered.txt", kFileRead));
    EXPECT_FALSE(file.IsOpen());
}

// "buffer:" opens in any mode as a growable in-memory file; Eof stays false until a read actually
// comes up short.
TEST_F(TFileTest, ScratchFileStartsEmptyAndKeepsWhatIsWritten) {
    TFile file;
    ASSERT_TRUE(file.Open("buffer:", kFileRead));
    char byte = 0;
    EXPECT_EQ(file.Size(), 0);
    EXPECT_FALSE(file.Eof());
    EXPECT_EQ(file.Read(&byte, 1), 0);
    EXPECT_TRUE(file.Eof());

    ASSERT_TRUE(file.Open("buffer:", kFileWrite));
    std::string expected;
    // Five thousand small writes make the buffer grow many times; GetBuffer must still expose all
    // of it contiguously.
    for (int i = 0; i < 5000; ++i) {
        const std::string piece = std::to_string(i) + ",";
        ASSERT_EQ(file.Write(piece.data(), static_cast<int32_t>(piece.size())),
                  static_cast<int32_t>(piece.size()));
        expected += piece;
    }
    ASSERT_EQ(file.Size(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetBuffer()), expected.size()),
              expected);
    // Overwriting at offset 2 turns "0,1,2,..." into "0,XY2,...", replacing bytes without changing
    // the length.
    file.Seek(2, kSeekStart);
    ASSERT_EQ(file.Write("XY", 2), 2);
    EXPECT_EQ(file.Size(), static_cast<int32_t>(expected.size())) << "overwrite keeps the length";
    char head[5] = {};
    file.Seek(0, kSeekStart);
    EXPECT_EQ(file.Read(head, 4), 4);
    EXPECT_EQ(std::string(head), "0,XY");

    // Each open starts a new, empty file.
    ASSERT_TRUE(file.Open("buffer:", kFileRead));
    EXPECT_EQ(file.Size(), 0);
    // An empty scratch file reports a null buffer rather than a pointer to zero bytes.
    EXPECT_EQ(file.GetBuffer(), nullptr);
}

// Traced on "abc": the short read sets Eof, and unget moves to 2 and clears it. Seek(5) clamps to
// 3 and keeps the flag clear, and a read there sets it again. The clamped Seek(10, end) leaves the
// flag set, while landing exactly on the end clears it.
TEST_F(TFileTest, ScratchFileEndOfFileFollowsReadsSeeksAndUnget) {
    TFile file;
    ASSERT_TRUE(file.Open("buffer:", kFileWrite));
    file.Write("abc", 3);
    char bytes[4] = {};
    file.Seek(0, kSeekStart);
    EXPECT_EQ(file.Read(bytes, 4), 3);
    EXPECT_TRUE(file.Eof());
    file.UngetChar();
    EXPECT_FALSE(file.Eof());
    EXPECT_EQ(file.Tell(), 2);
    file.Seek(5, kSeekStart);
    EXPECT_EQ(file.Tell(), 3);
    file.Read(bytes, 1);
    EXPECT_TRUE(file.Eof());
    file.Seek(10, kSeekEnd); // clamped above: the flag stays
    EXPECT_TRUE(file.Eof());
    file.Seek(0, kSeekEnd);
    EXPECT_FALSE(file.Eof());
}

// The scratch name is matched exactly and case-sensitively, and neither variant is registered, so
// both fail.
TEST_F(TFileTest, OnlyTheExactScratchNameOpensAScratchFile) {
    TFile file;
    EXPECT_FALSE(file.Open("buffer:x", kFileRead));
    EXPECT_FALSE(file.Open("BUFFER:", kFileRead));
    EXPECT_FALSE(file.IsOpen());
}

// The block is registered as "Block.BIN" but opened as "block.bin", so lookup of registered names
// ignores case; write mode is refused outright.
TEST_F(TFileTest, MemoryBlockReadsSeeksAndRefusesWriting) {
    RegisterMemoryFile("Block.BIN", kBlock, kBlockSize);
    TFile file;
    EXPECT_FALSE(file.Open("block.bin", kFileWrite));
    EXPECT_FALSE(file.IsOpen()) << "a failed open leaves no data object behind";

    ASSERT_TRUE(file.Open("block.bin", kFileRead));
    EXPECT_EQ(file.Size(), kBlockSize);
    char bytes[16] = {};
    EXPECT_EQ(file.Read(bytes, 16), kBlockSize);
    EXPECT_EQ(std::string(bytes), kBlock);
    EXPECT_TRUE(file.Eof());
    file.UngetChar();
    EXPECT_EQ(file.Tell(), kBlockSize - 1);
    EXPECT_FALSE(file.Eof());
    EXPECT_EQ(file.Write("x", 1), 0);

    // Every case first seeks to its own start, so the checks do not depend on one another's order.
    for (const SeekCase& c : kInMemorySeeks) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.offset << " " << c.origin);
        file.Seek(c.start, kSeekStart);
        file.Seek(c.offset, c.origin);
        EXPECT_EQ(file.Tell(), c.expected);
    }
}

// TMemoryFile opens "&address,length" names directly, with a decimal address. Rejected cases: a
// missing length, a null address, a length of 4294967296 (one past the 32-bit unsigned maximum), a
// non-numeric address, and an address too long for 64 bits.
TEST_F(TFileTest, MemoryBlockNamesAreCheckedBeforeUse) {
    const std::string address = std::to_string(reinterpret_cast<uintptr_t>(kBlock));
    struct NameCase {
        std::string name;
        bool opens;
    };
    const NameCase cases[] = {
        {"&" + address + ",10", true},
        {"&" + address, false},
        {"&0,10", false},
        {"&" + address + ",4294967296", false},
        {"&x,10", false},
        {"&99999999999999999999999,1", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryFile block;
        EXPECT_EQ(block.Open(c.name.c_str(), kFileRead), c.opens);
        // A failed open must leave the size at zero.
        EXPECT_EQ(block.GetSize(), c.opens ? kBlockSize : 0);
    }
}

TEST_F(TFileTest, RemovedMemoryBlockResolvesAsAnOrdinaryPath) {
    RegisterMemoryFile("user:block.bin", kBlock, kBlockSize);
    EXPECT_EQ(ReadAll("user:block.bin"), kBlock);
    // Registering a null block with size zero removes the name, so the path falls through to the
    // user folder: closed while no file exists there, then the disk content.
    RegisterMemoryFile("user:block.bin", nullptr, 0);
    EXPECT_EQ(ReadAll("user:block.bin"), "<closed>");
    Write("user/block.bin", "on disk");
    EXPECT_EQ(ReadAll("user:block.bin"), "on disk");
}

// Writing creates the missing folders a and b on the way. A "::" name is a native path relative to
// the working folder, and opening a missing one for reading creates nothing.
TEST_F(TFileTest, WritingCreatesMissingFolders) {
    TFile file;
    ASSERT_TRUE(file.Open("user:a/b/c.txt", kFileWrite));
    EXPECT_EQ(file.Write("hello", 5), 5);
    file.Close();
    EXPECT_EQ(ReadDisk("user/a/b/c.txt"), "hello");
    EXPECT_EQ(ReadAll("user:a/b/c.txt"), "hello");

    ASSERT_TRUE(file.Open("::logs/x.txt", kFileWrite)) << "relative to the working folder";
    file.Close();
    EXPECT_TRUE(Exists("logs/x.txt"));
    EXPECT_FALSE(file.Open("::missing/y.txt", kFileRead));
    EXPECT_FALSE(Exists("missing"));
}

// Append adds "gh" after "abcdef", and update overwrites offset 1 without truncating, giving
// "aBcdefgh". Then Seek(-3, end) gives 8 - 3 = 5, and Seek(-1, current) gives 4.
TEST_F(TFileTest, DiskFileModesAndSize) {
    Write("user/data.txt", "abcdef");
    TFile file;
    ASSERT_TRUE(file.Open("user:data.txt", kFileAppend));
    file.Write("gh", 2);
    file.Close();
    ASSERT_TRUE(file.Open("user:data.txt", kFileUpdate));
    file.Seek(1, kSeekStart);
    file.Write("B", 1);
    file.Close();
    EXPECT_EQ(ReadDisk("user/data.txt"), "aBcdefgh");

    ASSERT_TRUE(file.Open("user:data.txt", kFileRead));
    char bytes[3] = {};
    file.Read(bytes, 2);
    EXPECT_EQ(file.Size(), 8);
    EXPECT_EQ(file.Tell(), 2) << "asking the size keeps the position";
    file.Seek(-3, kSeekEnd);
    EXPECT_EQ(file.Tell(), 5);
    file.Seek(-1, kSeekCurrent);
    EXPECT_EQ(file.Tell(), 4);

    ASSERT_TRUE(file.Open("user:data.txt", kFileWrite));
    file.Close();
    EXPECT_EQ(ReadDisk("user/data.txt"), "") << "write mode truncates";
}

// On disk, UngetChar steps back only over the byte the last read returned. It does nothing a
// second time, after a read of zero bytes, or once a seek has moved away from that byte.
TEST_F(TFileTest, DiskUngetPushesBackOnlyAByteThatWasRead) {
    Write("user/two.txt", "xy");
    TFile file;
    ASSERT_TRUE(file.Open("user:two.txt", kFileRead));
    char byte = 0;
    file.Read(&byte, 1);
    file.UngetChar();
    file.UngetChar(); // nothing held any more
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, 'x');

    file.Seek(0, kSeekEnd);
    EXPECT_EQ(file.Read(&byte, 1), 0);
    file.UngetChar(); // after a read of zero bytes
    EXPECT_EQ(file.Tell(), 2);

    file.Seek(0, kSeekStart);
    file.Read(&byte, 1);
    file.Seek(1, kSeekStart);
    file.UngetChar(); // the byte read no longer precedes the position
    EXPECT_EQ(file.Tell(), 1);
    EXPECT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, 'y');
}

// The C-style functions take a TFile pointer: FileGetc returns -1 at the end without moving,
// FileEof returns 1, FileUngetc steps back over the last byte, and FileClose must accept a null
// pointer.
TEST_F(TFileTest, CStyleLayerReadsByteByByte) {
    RegisterMemoryFile("two.bin", "ab", 2);
    TFile* handle = new TFile;
    ASSERT_TRUE(handle->Open("two.bin", kFileRead));
    EXPECT_FALSE(FileIsClosed(handle));
    EXPECT_EQ(FileGetc(handle), 'a');
    EXPECT_EQ(FileGetc(handle), 'b');
    EXPECT_EQ(FileEof(handle), 1);
    EXPECT_EQ(FileGetc(handle), -1);
    EXPECT_EQ(FileTell(handle), 2) << "a read at the end moves nothing";
    FileUngetc(handle);
    EXPECT_EQ(FileGetc(handle), 'b');
    FileSeek(handle, 0, kSeekStart);
    char bytes[2] = {};
    EXPECT_EQ(FileRead(handle, bytes, 2), 2);
    EXPECT_EQ(FileWrite(handle, bytes, 2), 0);
    FileClose(handle);
    FileClose(nullptr);

    TFile closed;
    EXPECT_TRUE(FileIsClosed(&closed));
    EXPECT_EQ(FileGetc(&closed), -1);
}

// FileGetc returns bytes as 0 to 255, so a 0xff byte cannot be mistaken for the end value -1.
TEST_F(TFileTest, CStyleGetcStopsAtTheEndOfAScratchFile) {
    TFile file;
    ASSERT_TRUE(file.Open("buffer:", kFileWrite));
    file.Write("\xff", 1);
    file.Seek(0, kSeekStart);
    EXPECT_EQ(FileGetc(&file), 255) << "bytes come back unsigned";
    EXPECT_EQ(FileGetc(&file), -1);
    EXPECT_EQ(FileEof(&file), 1);
}

// FileAccessible takes native paths as a KString or a C string; a folder passes with mode 0, while
// a missing file and a null pointer fail.
TEST_F(TFileTest, AccessTestsNativePaths) {
    Write("user/here.txt", "x");
    EXPECT_TRUE(FileAccessible(Native("user/here.txt"), 4));
    EXPECT_TRUE(FileAccessible(Native("user/here.txt").CStr(), 6));
    EXPECT_TRUE(FileAccessible(Native("user"), 0));
    EXPECT_FALSE(FileAccessible(Native("user/gone.txt"), 0));
    EXPECT_FALSE(FileAccessible(static_cast<const char*>(nullptr), 4));
}

// A folder and a FIFO are refused in every mode that opens an existing file, and the handle stays
// closed. A plain new name in write mode still opens and writes.
TEST_F(TFileTest, DiskFileRefusesWhatIsNotAFile) {
    std::filesystem::create_directories(m_root / "user/settings.xml");
    ASSERT_EQ(mkfifo((m_root / "user/pipe").c_str(), 0600), 0);
    for (const char* name : {"user:settings.xml", "user:pipe"}) {
        SCOPED_TRACE(name);
        for (int32_t mode : {kFileRead, kFileAppend, kFileUpdate}) {
            TFile file;
            EXPECT_FALSE(file.Open(name, mode)) << "mode " << mode;
            EXPECT_FALSE(file.IsOpen());
        }
    }
    TFile file;
    ASSERT_TRUE(file.Open("user:plain.dat", kFileWrite));
    EXPECT_EQ(file.Write("ab", 2), 2);
}
