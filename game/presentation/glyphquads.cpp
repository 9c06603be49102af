/*
 * Stores glyph quads in fixed arrays and chains them into one list per draw-order bucket, so each
 * bucket replays in insertion order.
 */
#include "game/presentation/glyphquads.h"

#include <algorithm>

void GlyphQuadBuffer::Reset() {
    m_first.fill(-1);
    m_last.fill(-1);
    m_count = 0;
}

int32_t GlyphQuadBuffer::BucketOf(int64_t orderKey) {
    // Key -128 maps to bucket 0, and keys outside the range clamp to the first or last bucket.
    return static_cast<int32_t>(std::clamp<int64_t>(orderKey + 128, 0, kBuckets - 1));
}

bool GlyphQuadBuffer::Add(const GlyphQuad& quad, int32_t bucket) {
    if (IsFull()) return false;
    const auto index = static_cast<int16_t>(m_count++);
    m_quads[index] = quad;
    m_next[index] = -1;
    // A negative last index marks an empty bucket; when the buffer is full, the quad is dropped.
    if (m_last[bucket] < 0)
        m_first[bucket] = index;
    else
        m_next[m_last[bucket]] = index;
    m_last[bucket] = index;
    return true;
}

GlyphQuadBuffer& SharedGlyphQuads() {
    static GlyphQuadBuffer buffer;
    return buffer;
}
