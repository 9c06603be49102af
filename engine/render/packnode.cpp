/*
 * Places rectangles in a binary tree of free regions. Insert walks down from a node; when a leaf
 * is larger than the record, it cuts the leaf so that the first child matches the record along one
 * side. It then repeats on that child until a leaf fits exactly, turned if the record allows.
 */
#include "packnode.h"

#include <algorithm>

#include "engine/render/rectanglepacker.h"

namespace KS50 {

namespace {

// Sizes compare as unsigned numbers, as the node's do.
uint32_t WidthOf(const TImageInfo& record) {
    return static_cast<uint32_t>(record.Width());
}
uint32_t HeightOf(const TImageInfo& record) {
    return static_cast<uint32_t>(record.Height());
}

// The cut at the long side goes where it leaves a strip worth keeping: across
// a side that the long side fills more than 6/10 of.
bool FillsMostOf(uint32_t side, uint32_t length) {
    // Example: a side of 50 against a long side of 40 gives 30 < 40, so the cut goes at 40.
    return side > length && side * 6 / 10 < length;
}

} // namespace

TPackNode* TPackNode::Insert(TImageInfo* record) {
    const uint32_t w = WidthOf(*record), h = HeightOf(*record);
    const uint32_t longSide = std::max(w, h);
    for (TPackNode* node = this; node; node = node->m_first.get()) {
        const uint32_t width = node->Width(), height = node->Height();
        if (record->noRotate ? (w > width || h > height) : (longSide > width && longSide > height))
            return nullptr;
        if (node->m_first) {
            if (TPackNode* placed = node->m_first->Insert(record)) return placed;
            return node->m_second->Insert(record);
        }
        if (node->m_record) return nullptr;
        if (w == width && h == height) {
            node->Take(record, false);
            return node;
        }
        if (!record->noRotate && w == height && h == width) {
            node->Take(record, true);
            return node;
        }
        // After the cut, the loop continues into m_first. Example: a fixed 30x20 record in a
        // 100x100 node gives differences of 70 and 80. Since 70 is not more than 80, a horizontal
        // cut makes a 100x20 child, which is then cut vertically at 30 into an exact 30x20 leaf.
        if (!node->SplitFor(*record)) return nullptr;
    }
    return nullptr;
}

void TPackNode::Collect(std::vector<TImageInfo*>& list) const {
    if (m_record) list.push_back(m_record);
    if (m_first) m_first->Collect(list);
    if (m_second) m_second->Collect(list);
}

void TPackNode::Take(TImageInfo* record, bool turned) {
    m_record = record;
    record->left = x0;
    record->top = y0;
    record->right = x1;
    record->bottom = y1;
    // The flag is only ever set here, never cleared, so an unturned placement leaves it as it was.
    if (turned) record->rotated = 1;
}

bool TPackNode::SplitVertically(uint32_t x) {
    if (x > Width()) return false;
    const int32_t cut = x0 + static_cast<int32_t>(x);
    m_first = std::make_unique<TPackNode>(x0, y0, cut, y1);
    m_second = std::make_unique<TPackNode>(cut + 1, y0, x1, y1);
    return true;
}

bool TPackNode::SplitHorizontally(uint32_t y) {
    if (y > Height()) return false;
    const int32_t cut = y0 + static_cast<int32_t>(y);
    m_first = std::make_unique<TPackNode>(x0, y0, x1, cut);
    m_second = std::make_unique<TPackNode>(x0, cut + 1, x1, y1);
    return true;
}

bool TPackNode::SplitFor(const TImageInfo& record) {
    const uint32_t w = WidthOf(record), h = HeightOf(record);
    const uint32_t width = Width(), height = Height();
    // Both differences are non-negative here, because Insert's fit check has already passed.
    if (record.noRotate) return width - w > height - h ? SplitVertically(w) : SplitHorizontally(h);
    const uint32_t longSide = std::max(w, h), shortSide = std::min(w, h);
    if (width == longSide) return SplitHorizontally(shortSide);
    // Example: a turnable 40x10 record in a 100x40 node is cut vertically at 10, giving a 10x40
    // child that takes it turned.
    if (height == longSide) return SplitVertically(shortSide);
    if (FillsMostOf(width, longSide)) return SplitVertically(longSide);
    if (FillsMostOf(height, longSide)) return SplitHorizontally(longSide);
    return width >= height ? SplitVertically(longSide) : SplitHorizontally(longSide);
}

} // namespace KS50
