#pragma once
// An integer rectangle; right and bottom are exclusive.

#include <cstdint>

namespace KS50 {

struct TRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const TRect& other) const = default;
    // The overlap of both; right or bottom below left or top when there is none.
    TRect Intersect(const TRect& other) const {
        return {left > other.left ? left : other.left, top > other.top ? top : other.top,
                right < other.right ? right : other.right,
                bottom < other.bottom ? bottom : other.bottom};
    }
};

} // namespace KS50
