#pragma once
// The guillotine packer that places images on atlas pages: a tree of free
// rectangles, cut so that neighbouring images stay one pixel apart. Images may
// be turned by 90 degrees unless they are marked no-rotate.

#include <cstdint>
#include <vector>

namespace KS50 {

class TImageInfo {
public:
    virtual ~TImageInfo() = default;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }

    // Before packing the size of the image; after placing its rectangle in the page.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint8_t rotated = 0; // set when placed turned; the packer never clears it
    uint8_t noRotate = 0;
};

// True when a sorts before b: by the long side, then the short side; a
// no-rotate record by its height, then its width.
bool ComparePackOrder(const TImageInfo* a, const TImageInfo* b);

// Places the records in the page, largest first. On return the list holds the
// placed records in the pre-order of the tree, then those that did not fit in
// the order they failed. Returns the count placed.
int32_t PackRectangles(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       std::vector<TImageInfo*>& records);

} // namespace KS50
