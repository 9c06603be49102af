#pragma once
// Sizing and filling one atlas page: the page starts square-ish from the
// records' total area and grows by the twelfth root of two per retry until
// every record fits or the page reaches the largest size.

#include <cstdint>
#include <vector>

namespace KS50 {

class TImageInfo;

// Pages are never smaller than this on either side.
constexpr int32_t kMinAtlasPageSide = 32;
// The growth per retry: the twelfth root of two, about 6 %.
constexpr double kAtlasPageGrowth = 1.0594630943592953;

struct TAtlasPageSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The first page size for the records: the side is the larger of the largest
// record side and the root of the total area, rounded up to a power of two for
// the width; the height takes the rest of the area. At most maxSide square, at
// least the minimum on each side (also when the records have no area).
TAtlasPageSize SizeAtlasPage(const std::vector<TImageInfo*>& records, int32_t maxSide);
// Packs the records into a page of `size`, growing the smaller side until all
// fit or the height reaches maxSide; `size` ends as the page's size. Returns
// the count placed, which stand first in the list. Returns early, with what
// the last try placed, when the loader is stopping.
int32_t PackAtlasPage(std::vector<TImageInfo*>& records, int32_t maxSide, TAtlasPageSize& size);
// Whether the record can go on a page at all: it has an area and no side
// longer than maxSide. Any other record would never be placed.
bool FitsAtlasPage(const TImageInfo& record, int32_t maxSide);

} // namespace KS50
