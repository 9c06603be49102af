#pragma once
// A node of the packer's tree: a free rectangle that either holds one image
// exactly, or is cut in two children (the first receives the image being
// placed, the second keeps the rest).

#include <cstdint>
#include <memory>
#include <vector>

namespace KS50 {

class TImageInfo;

class TPackNode {
public:
    TPackNode(int32_t x0, int32_t y0, int32_t x1, int32_t y1) : x0(x0), y0(y0), x1(x1), y1(y1) {}

    // Places the record in this subtree and writes its page rectangle into it;
    // the node that took it, or null when it does not fit.
    TPackNode* Insert(TImageInfo* record);
    // Appends the placed records of the subtree: a node's own, then its first
    // subtree's, then its second's.
    void Collect(std::vector<TImageInfo*>& list) const;

private:
    uint32_t Width() const { return static_cast<uint32_t>(x1 - x0); }
    uint32_t Height() const { return static_cast<uint32_t>(y1 - y0); }
    void Take(TImageInfo* record, bool turned);
    // Cut across the width (vertically) or the height (horizontally) at x;
    // false when x lies outside the node. The column or row at x belongs to
    // neither child.
    bool SplitVertically(uint32_t x);
    bool SplitHorizontally(uint32_t y);
    // Cuts a node that the record does not fill; false when it cannot be cut.
    bool SplitFor(const TImageInfo& record);

    int32_t x0, y0, x1, y1;
    std::unique_ptr<TPackNode> m_first, m_second;
    TImageInfo* m_record = nullptr;
};

} // namespace KS50
