/*
 * Checks PackRectangles, which takes a page rectangle and a list of records whose right and bottom
 * hold their sizes. It writes each placed record's page rectangle and rotation flag and returns
 * how many records it placed. The list comes back reordered: placed records first in pre-order,
 * then failures. Records keeps ownership apart from that pointer list, so results can still be
 * read by original index.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/render/rectanglepacker.h"

using namespace KS50;

namespace {

struct Rect {
    int32_t left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

// Records of the given sizes; pointers to them in the same order.
struct Records {
    // Right and bottom are set to the width and height; left and top are not touched here.
    explicit Records(std::initializer_list<std::tuple<int32_t, int32_t, bool>> sizes) {
        for (const auto& [w, h, noRotate] : sizes) {
            auto record = std::make_unique<TImageInfo>();
            record->right = w;
            record->bottom = h;
            record->noRotate = noRotate ? 1 : 0;
            // list and owned start in the same order, and only list goes to the packer, so
            // operator[] and RectOf keep the original indices.
            list.push_back(record.get());
            owned.push_back(std::move(record));
        }
    }
    TImageInfo& operator[](size_t i) { return *owned[i]; }
    Rect RectOf(size_t i) const {
        const TImageInfo& r = *owned[i];
        return {r.left, r.top, r.right, r.bottom};
    }

    std::vector<std::unique_ptr<TImageInfo>> owned;
    std::vector<TImageInfo*> list;
};

// Right and bottom are exclusive edges: a bottom of 32 against a top of 33 passes, while 32
// against 32 does not.
bool Apart(const TImageInfo& a, const TImageInfo& b) {
    // At least one free column or row between them.
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

} // namespace

TEST(RectanglePacker, PlacesSingleRecords) {
    struct Case {
        const char* what;
        int32_t pageWidth, pageHeight, w, h;
        bool noRotate;
        int32_t placed;
        Rect rect;
        uint8_t rotated;
    };
    // After a failure the rect is the record's untouched size. A rotated value of 1 means width
    // and height were swapped, so 32 x 64 lands as 64 x 32. In the 6/10 cases, 6/10 of 64 is 38.4,
    // which 50 exceeds.
    const Case cases[] = {
        {"long side fills the width", 64, 64, 64, 32, false, 1, {0, 0, 64, 32}, 0},
        {"placed turned", 64, 64, 32, 64, false, 1, {0, 0, 64, 32}, 1},
        {"no-rotate fails the quick test", 64, 32, 32, 64, true, 0, {0, 0, 32, 64}, 0},
        {"as large as the page", 50, 70, 50, 70, false, 1, {0, 0, 50, 70}, 0},
        {"larger than the page both ways", 64, 64, 65, 10, false, 0, {0, 0, 65, 10}, 0},
        // 6/10 rule: 50 exceeds 6/10 of the width 64: cut at 50 across the width.
        {"6/10 rule across the width", 64, 100, 50, 10, false, 1, {0, 0, 50, 10}, 0},
        // ... or of the height 64.
        {"6/10 rule across the height", 100, 64, 50, 10, false, 1, {0, 0, 10, 50}, 1},
        // Neither: cut across the longer side of the node (here the height).
        {"cut across the longer side", 64, 100, 20, 10, false, 1, {0, 0, 10, 20}, 1},
        {"no-rotate cut at its height first", 64, 64, 20, 10, true, 1, {0, 0, 20, 10}, 0},
        {"no-rotate cut at its width first", 64, 20, 10, 10, true, 1, {0, 0, 10, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Records records{{c.w, c.h, c.noRotate}};
        EXPECT_EQ(PackRectangles(0, 0, c.pageWidth, c.pageHeight, records.list), c.placed);
        ASSERT_EQ(records.list.size(), 1u);
        EXPECT_EQ(records.RectOf(0), c.rect);
        EXPECT_EQ(records[0].rotated, c.rotated);
    }
}

TEST(RectanglePacker, TheCutLeavesOnePixelBetweenNeighbours) {
    Records records{{64, 31, false}, {64, 32, false}};
    // The 64 x 32 record goes first at the top; the cut leaves row 32 free, and 64 x 31 fills rows
    // 33 to 64 exactly.
    EXPECT_EQ(PackRectangles(0, 0, 64, 64, records.list), 2);
    EXPECT_EQ(records.RectOf(1), (Rect{0, 0, 64, 32}));
    EXPECT_EQ(records.RectOf(0), (Rect{0, 33, 64, 64})); // the second child starts at y = 33
}

TEST(RectanglePacker, APageFilledByOneRecordTakesNoOther) {
    Records records{{1, 1, false}, {64, 64, false}};
    // The 64 x 64 record fills the page, and the 1 x 1 record follows it in the list as a failure.
    EXPECT_EQ(PackRectangles(0, 0, 64, 64, records.list), 1);
    EXPECT_EQ(records.list, (std::vector<TImageInfo*>{&records[1], &records[0]}));
}

TEST(RectanglePacker, AnEmptyListPlacesNothing) {
    std::vector<TImageInfo*> none;
    EXPECT_EQ(PackRectangles(0, 0, 64, 64, none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(RectanglePacker, PlacedRecordsComeInPreOrderThenFailuresInTheOrderTheyFailed) {
    // Largest first in a 100x40 page: 50x50 and 45x45 fail (each leaves a cut
    // behind), 40x40 takes the top-left, 30x30 goes right of the first cut,
    // and 4x10 lands in the strip beside 40x40: before 30x30 in pre-order.
    Records records{
        {30, 30, false}, {45, 45, false}, {40, 40, false}, {50, 50, false}, {4, 10, false}};
    // 40 plus a 1-pixel gap puts the 4 x 10 record at x 41 to 45. The 50 cut from the failed 50 x
    // 50 plus one puts 30 x 30 at 51 to 81.
    EXPECT_EQ(PackRectangles(0, 0, 100, 40, records.list), 3);
    EXPECT_EQ(records.list, (std::vector<TImageInfo*>{&records[2], &records[4], &records[0],
                                                      &records[3], &records[1]}));
    EXPECT_EQ(records.RectOf(2), (Rect{0, 0, 40, 40}));
    EXPECT_EQ(records.RectOf(4), (Rect{41, 0, 45, 10}));
    EXPECT_EQ(records.RectOf(0), (Rect{51, 0, 81, 30}));
    EXPECT_EQ(records[4].rotated, 0);
}

TEST(RectanglePacker, ThePageRectangleMayBeOffset) {
    Records records{{10, 10, false}};
    // Coordinates are page-absolute: the 10 x 10 page at (100, 200) takes the record exactly.
    EXPECT_EQ(PackRectangles(100, 200, 110, 210, records.list), 1);
    EXPECT_EQ(records.RectOf(0), (Rect{100, 200, 110, 210}));
}

TEST(RectanglePacker, SortOrderIsLongSideThenShortSide) {
    Records records{
        {10, 30, false}, {30, 20, false}, {30, 10, true}, {25, 40, true}, {10, 30, false}};
    // Keys: (30,10), (30,20), no-rotate (10,30), no-rotate (40,25), (30,10).
    EXPECT_TRUE(ComparePackOrder(&records[0], &records[1]));
    EXPECT_FALSE(ComparePackOrder(&records[1], &records[0]));
    EXPECT_TRUE(ComparePackOrder(&records[2], &records[0]));
    EXPECT_TRUE(ComparePackOrder(&records[1], &records[3]));
    EXPECT_FALSE(ComparePackOrder(&records[0], &records[4]));
    EXPECT_FALSE(ComparePackOrder(&records[4], &records[0]));
}

TEST(RectanglePacker, ManyMixedRecordsStayInsideThePageAndApart) {
    // A fixed seed keeps the 300 sizes the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> side(1, 60);
    std::vector<std::unique_ptr<TImageInfo>> owned;
    std::vector<TImageInfo*> list;
    for (int i = 0; i < 300; ++i) {
        auto record = std::make_unique<TImageInfo>();
        record->right = side(random);
        record->bottom = side(random);
        record->noRotate = i % 5 == 0;
        list.push_back(record.get());
        owned.push_back(std::move(record));
    }
    // Sizes are saved before packing, since the packer rewrites each record's rectangle.
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (const auto& record : owned)
        sizes.emplace_back(record->Width(), record->Height());
    const int32_t placed = PackRectangles(0, 0, 1024, 1024, list);
    ASSERT_EQ(list.size(), owned.size());
    EXPECT_EQ(placed, 300); // four times the area they need
    for (size_t i = 0; i < owned.size(); ++i) {
        const TImageInfo& r = *owned[i];
        const auto [w, h] = sizes[i];
        // Only rotatable records may come back turned, with width and height swapped.
        if (r.rotated) {
            EXPECT_FALSE(r.noRotate);
            EXPECT_EQ(r.Width(), h);
            EXPECT_EQ(r.Height(), w);
        } else {
            EXPECT_EQ(r.Width(), w);
            EXPECT_EQ(r.Height(), h);
        }
    }
    // The first `placed` entries of the reordered list are the placed records; each must lie
    // inside the page and apart from every later one.
    for (int32_t i = 0; i < placed; ++i) {
        const TImageInfo& a = *list[static_cast<size_t>(i)];
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= 1024 && a.bottom <= 1024);
        for (int32_t j = i + 1; j < placed; ++j)
            EXPECT_TRUE(Apart(a, *list[static_cast<size_t>(j)])) << i << " " << j;
    }
}
