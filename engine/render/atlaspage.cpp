/*
 * Sizes and fills atlas pages. SizeAtlasPage takes the first size from the records' total area and
 * largest side. PackAtlasPage calls the rectangle packer at that size and grows one side after
 * each try that leaves records out. FitsAtlasPage screens out records no page could hold. Between
 * tries the records are turned back, so each try starts from their unturned sizes.
 */
#include "atlaspage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/loader.h"
#include "engine/render/rectanglepacker.h"

namespace KS50 {

namespace {

bool IsPowerOfTwo(int64_t value) {
    // Also true for 0, which SizeAtlasPage meets only when the records have no area.
    return (value & (value - 1)) == 0;
}

int64_t NextPowerOfTwo(int64_t value) {
    // Starts at 2, so it never returns 1; callers reach it only for sides of 3 or more.
    int64_t power = 2;
    while (power < value)
        power *= 2;
    return power;
}

// Puts turned records back to their unturned size before the next try.
void UnturnAll(std::vector<TImageInfo*>& records) {
    for (TImageInfo* record : records) {
        if (!record->rotated) continue;
        std::swap(record->left, record->top);
        std::swap(record->right, record->bottom);
        record->rotated = 0;
    }
}

int32_t Grown(int32_t side, int32_t maxSide) {
    // Rounds to the nearest side and stops at maxSide: 128 grows to 136.
    return std::min(static_cast<int32_t>(side * kAtlasPageGrowth + 0.5), maxSide);
}

} // namespace

TAtlasPageSize SizeAtlasPage(const std::vector<TImageInfo*>& records, int32_t maxSide) {
    int64_t area = 0, largest = 0;
    for (const TImageInfo* record : records) {
        area += static_cast<int64_t>(record->Width()) * record->Height();
        largest = std::max<int64_t>(largest, std::max(record->Width(), record->Height()));
    }
    // Example: area 10000 and largest side 80 give side 100, width 128 and height 10000 / 128 =
    // 78, so the page is 128 by 78.
    const int64_t side =
        std::max(largest, static_cast<int64_t>(std::sqrt(static_cast<double>(area)) + 0.5));
    int64_t width = IsPowerOfTwo(side) ? side : NextPowerOfTwo(side);
    int64_t height = width > 0 ? area / width : 0;
    // A width above maxSide makes the page maxSide square; the minimum side still applies
    // afterwards.
    if (maxSide < width) width = height = maxSide;
    return {static_cast<int32_t>(std::max<int64_t>(width, kMinAtlasPageSide)),
            static_cast<int32_t>(std::max<int64_t>(height, kMinAtlasPageSide))};
}

int32_t PackAtlasPage(std::vector<TImageInfo*>& records, int32_t maxSide, TAtlasPageSize& size) {
    for (;;) {
        const int32_t placed = PackRectangles(0, 0, size.width, size.height, records);
        if (placed == static_cast<int32_t>(records.size()) || size.height >= maxSide) return placed;
        // The smaller side grows, the width on ties. The loop ends only on the height, so the
        // width can stop at maxSide while the height keeps growing.
        if (size.width <= size.height)
            size.width = Grown(size.width, maxSide);
        else
            size.height = Grown(size.height, maxSide);
        UnturnAll(records);
        if (IsLoaderStopping()) return placed;
    }
}

bool FitsAtlasPage(const TImageInfo& record, int32_t maxSide) {
    return record.Width() > 0 && record.Height() > 0 && record.Width() <= maxSide &&
           record.Height() <= maxSide;
}

} // namespace KS50
