#include "changedparts.h"

#include <algorithm>
#include <limits>

#include "platform/gpu/drawbounds.h"

namespace platform::gpu {

namespace {

// Parts nearer than this are drawn as one: each part costs every draw in it
// once more.
constexpr int32_t kJoinDistance = 16;
constexpr size_t kMostParts = 4;
// Past this many changed calls the parts are their one surrounding rectangle.
constexpr size_t kMostChangedCalls = 64;

ScissorRect Widened(const ScissorRect& rect, int32_t by) {
    return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

// Joins parts that overlap or lie near each other, until none do.
void JoinNear(std::vector<ScissorRect>& parts) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < parts.size() && !joined; ++i)
            for (size_t j = i + 1; j < parts.size() && !joined; ++j)
                if (Intersect(Widened(parts[i], kJoinDistance), parts[j])) {
                    parts[i] = Union(parts[i], parts[j]);
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
}

// Joins the two parts whose joining adds the least area.
void JoinCheapest(std::vector<ScissorRect>& parts) {
    size_t first = 0, second = 1;
    int64_t least = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const int64_t added = Area(Union(parts[i], parts[j])) - Area(parts[i]) - Area(parts[j]);
            if (added < least) {
                least = added;
                first = i;
                second = j;
            }
        }
    parts[first] = Union(parts[first], parts[second]);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(second));
}

} // namespace

std::vector<ScissorRect> ChangedParts(const std::vector<PixelCall>& last,
                                      const std::vector<PixelCall>& current,
                                      const ScissorRect& screen) {
    const size_t shorter = std::min(last.size(), current.size());
    size_t head = 0, tail = 0;
    while (head < shorter && last[head].key == current[head].key)
        ++head;
    while (tail < shorter - head &&
           last[last.size() - 1 - tail].key == current[current.size() - 1 - tail].key)
        ++tail;
    // Between them, calls in step with the last frame's differ only where
    // they differ; calls out of step may differ anywhere they touch.
    const bool inStep = last.size() == current.size();
    std::vector<ScissorRect> parts;
    for (const std::vector<PixelCall>* calls : {&last, &current})
        for (size_t i = head; i < calls->size() - tail; ++i) {
            if (inStep && last[i].key == current[i].key) continue;
            const ScissorRect part = Intersection((*calls)[i].bounds, screen);
            if (!IsEmpty(part)) parts.push_back(part);
        }
    if (parts.size() > kMostChangedCalls) {
        ScissorRect all;
        for (const ScissorRect& part : parts)
            all = Union(all, part);
        parts.assign(1, all);
    }
    JoinNear(parts);
    while (parts.size() > kMostParts) {
        JoinCheapest(parts);
        JoinNear(parts);
    }
    return parts;
}

} // namespace platform::gpu
