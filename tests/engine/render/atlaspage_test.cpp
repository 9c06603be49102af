/*
 * Tests atlas page sizing and packing. SizeAtlasPage picks a first page from the records' total
 * area and largest side. PackAtlasPage grows the page until the records fit or the largest side is
 * reached, and returns how many records it placed. FitsAtlasPage rejects records that no page can
 * hold. Records are TImageInfo objects whose right and bottom give their width and height.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/atlaspage.h"
#include "engine/render/rectanglepacker.h"

using namespace KS50;

namespace {

constexpr int32_t kMaxSide = 2048;

// Owns the records and keeps a parallel list of raw pointers, which is what the atlas functions
// take. The unique_ptr keeps each record's address stable as the vectors grow.
struct Records {
    void Add(int32_t w, int32_t h, int count = 1) {
        for (int i = 0; i < count; ++i) {
            owned.push_back(std::make_unique<TImageInfo>());
            owned.back()->right = w;
            owned.back()->bottom = h;
            list.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<TImageInfo>> owned;
    std::vector<TImageInfo*> list;
};

} // namespace

TEST(AtlasPage, FirstPageSize) {
    struct Case {
        const char* what;
        int32_t w, h, count;
        int32_t width, height;
    };
    // Tracing the first case: four 50x50 records give an area of 10000 and a side of 100. The
    // width rounds up to the power of two 128, and the height is 10000 / 128, truncated to 78.
    const Case cases[] = {
        {"area of 100x100: side 100, width 128", 50, 50, 4, 128, 78},
        {"a power of two stays", 64, 64, 1, 64, 64},
        {"the largest side wins over the area", 300, 10, 1, 512, 32},
        {"small pages grow to the minimum", 5, 5, 2, 32, 32},
        {"no area: the minimum page, no division by zero", 0, 0, 3, 32, 32},
        {"capped at the largest side", 2000, 2000, 3, 2048, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Records records;
        records.Add(c.w, c.h, c.count);
        const TAtlasPageSize size = SizeAtlasPage(records.list, kMaxSide);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(AtlasPage, GrowsTheSmallerSideUntilEveryRecordFits) {
    Records records;
    records.Add(50, 50, 4);
    TAtlasPageSize size = SizeAtlasPage(records.list, kMaxSide);
    // 78 grows to 83, 88, 93, 99 and 105: two rows of 50 and a gap need 101.
    EXPECT_EQ(PackAtlasPage(records.list, kMaxSide, size), 4);
    EXPECT_EQ(size.width, 128);
    EXPECT_EQ(size.height, 105);
    for (const TImageInfo* record : records.list)
        EXPECT_EQ(record->rotated, 0);
}

TEST(AtlasPage, StopsAtTheLargestPageAndLeavesTheRestForTheNext) {
    Records records;
    records.Add(60, 60, 10);
    TAtlasPageSize size = SizeAtlasPage(records.list, 128);
    // Four fit a 128x128 page (60 + 1 + 60 each way).
    EXPECT_EQ(PackAtlasPage(records.list, 128, size), 4);
    EXPECT_EQ(size.width, 128);
    EXPECT_EQ(size.height, 128);
    ASSERT_EQ(records.list.size(), 10u);
    // Records past the fourth keep their 60x60 size, left unplaced.
    for (size_t i = 4; i < records.list.size(); ++i) {
        EXPECT_EQ(records.list[i]->Width(), 60);
        EXPECT_EQ(records.list[i]->Height(), 60);
    }
}

TEST(AtlasPage, RecordsThatFitNoPage) {
    struct Case {
        int32_t w, h;
        bool fits;
    };
    // A record fits only when both sides lie between 1 and the largest side; a zero or negative
    // side never fits.
    const Case cases[] = {
        {1, 1, true},   {2048, 2048, true}, {2049, 10, false}, {10, 2049, false},
        {0, 10, false}, {10, 0, false},     {0, 0, false},     {-5, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        TImageInfo record;
        record.right = c.w;
        record.bottom = c.h;
        EXPECT_EQ(FitsAtlasPage(record, kMaxSide), c.fits);
    }
}
