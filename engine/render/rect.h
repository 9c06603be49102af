#pragma once
// An integer rectangle; right and bottom are exclusive.

#include <algorithm>
#include <cstdint>

namespace KS50 {

// Sums and differences of coordinates read from files stay in range.
inline int32_t ClampedCoordinate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

struct TRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    // From the top-left corner and the size.
    void Set(int32_t newLeft, int32_t newTop, int32_t width, int32_t height) {
        *this = {newLeft, newTop, ClampedCoordinate(int64_t{newLeft} + width),
                 ClampedCoordinate(int64_t{newTop} + height)};
    }
    int32_t Width() const { return ClampedCoordinate(int64_t{right} - left); }
    int32_t Height() const { return ClampedCoordinate(int64_t{bottom} - top); }
    // Called after the fields are set or copied; there is nothing to check.
    void Validate() {}
    // The overlap of a and b; it may come out inverted (right left of left),
    // which is kept.
    void Intersect(const TRect& a, const TRect& b) {
        *this = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
        Validate();
    }
    bool operator==(const TRect& other) const = default;
};

} // namespace KS50
