#pragma once
// An integer rectangle; right and bottom are exclusive.

#include <cstdint>

namespace KS50 {

struct TRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const TRect& other) const = default;
};

} // namespace KS50
