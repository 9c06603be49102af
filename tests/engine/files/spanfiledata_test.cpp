#include "engine/files/spanfiledata.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace KS50;

namespace {

// A span file over a fixed text, under either end-of-file rule.
class TTextFile : public TSpanFileData {
public:
    TTextFile(TEndOfFile rule, const char* text) : TSpanFileData(rule) {
        Attach(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
    }
    bool Open(const KString&, int32_t) override { return true; }
    void Close() override { Detach(); }
    int32_t Write(const void*, int32_t) override { return 0; }
};

enum class TStep { ReadThree, ReadOne, SeekBackOne, SeekPastEnd, SeekToStart, Unget, Close };

struct TCase {
    TStep step;
    int32_t read;   // bytes the step reads, when it reads
    int32_t tell;   // position after the step
    bool eofAtSize; // IsEof under TEndOfFile::AtSize
    bool eofAfterShortRead;
};

void Apply(TSpanFileData& file, TStep step, int32_t& read) {
    char buffer[8] = {};
    switch (step) {
    case TStep::ReadThree:
        read = file.Read(buffer, 3);
        break;
    case TStep::ReadOne:
        read = file.Read(buffer, 1);
        break;
    case TStep::SeekBackOne:
        file.Seek(-1, kSeekCurrent);
        break;
    case TStep::SeekPastEnd:
        file.Seek(10, kSeekEnd);
        break;
    case TStep::SeekToStart:
        file.Seek(-5, kSeekStart);
        break;
    case TStep::Unget:
        file.UngetChar();
        break;
    case TStep::Close:
        file.Close();
        break;
    }
}

} // namespace

// One sequence of operations on "abc" under both rules: a memory block is at
// its end whenever the position is; pack entries and scratch files only after
// a short read, until a seek lands inside or a byte is put back.
TEST(SpanFileData, EndOfFileUnderEachRule) {
    const TCase cases[] = {
        {TStep::ReadThree, 3, 3, true, false},     {TStep::ReadOne, 0, 3, true, true},
        {TStep::SeekPastEnd, -1, 3, true, true},   {TStep::SeekBackOne, -1, 2, false, false},
        {TStep::ReadThree, 1, 3, true, true},      {TStep::Unget, -1, 2, false, false},
        {TStep::SeekToStart, -1, 0, false, false}, {TStep::ReadOne, 1, 1, false, false},
        {TStep::Close, -1, 0, true, true},
    };
    TTextFile atSize(TEndOfFile::AtSize, "abc");
    TTextFile afterShortRead(TEndOfFile::AfterShortRead, "abc");
    EXPECT_FALSE(atSize.IsEof());
    EXPECT_FALSE(afterShortRead.IsEof());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(i);
        int32_t readAtSize = -1, readAfterShortRead = -1;
        Apply(atSize, c.step, readAtSize);
        Apply(afterShortRead, c.step, readAfterShortRead);
        EXPECT_EQ(readAtSize, c.read);
        EXPECT_EQ(readAfterShortRead, c.read);
        EXPECT_EQ(atSize.Tell(), c.tell);
        EXPECT_EQ(afterShortRead.Tell(), c.tell);
        EXPECT_EQ(atSize.IsEof(), c.eofAtSize);
        EXPECT_EQ(afterShortRead.IsEof(), c.eofAfterShortRead);
    }
}
