/*
 * Packs image records into one page rectangle. It sorts a copy of the list by side lengths,
 * inserts the records largest first into a TPackNode tree, and then rewrites the caller's list as
 * the placed records followed by those that did not fit.
 */
#include "rectanglepacker.h"

#include <algorithm>
#include <utility>

#include "engine/render/packnode.h"

namespace KS50 {

namespace {

// (long side, short side); a record that may not turn keeps its height first.
std::pair<int32_t, int32_t> SortKeys(const TImageInfo& record) {
    const int32_t w = record.Width(), h = record.Height();
    // Example: a 10x40 record that may turn keys as (40, 10), and so does a 10x40 no-rotate one; a
    // 40x10 no-rotate record keys as (10, 40).
    if (record.noRotate) return {h, w};
    return {std::max(w, h), std::min(w, h)};
}

} // namespace

bool ComparePackOrder(const TImageInfo* a, const TImageInfo* b) {
    return SortKeys(*a) < SortKeys(*b);
}

int32_t PackRectangles(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       std::vector<TImageInfo*>& records) {
    TPackNode root(x0, y0, x1, y1);
    std::vector<TImageInfo*> sorted(records);
    std::sort(sorted.begin(), sorted.end(), ComparePackOrder);
    std::vector<TImageInfo*> failures;
    // Largest first.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (!root.Insert(*it)) failures.push_back(*it);
    // The tree's pre-order sets the placed part of the list, not the order of insertion.
    records.clear();
    root.Collect(records);
    const auto placed = static_cast<int32_t>(records.size());
    records.insert(records.end(), failures.begin(), failures.end());
    return placed;
}

} // namespace KS50
