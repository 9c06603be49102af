#pragma once
// The one buffer of glyph quads that every font draw call fills and empties:
// 4096 quads sorted into 256 order buckets, each first in, first out, so a
// draw allocates nothing.

#include <array>
#include <cstdint>

#include "engine/base/color.h"
#include "engine/render/texture.h"

struct GlyphQuad {
    const KS50::TTextureRef* texture = nullptr; // the active layer's, alive for the call
    int32_t x = 0, y = 0;
    int32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    KS50::TColor32 colour;
    float scale = 1.0f; // the layer's draw scale; 1 when unscaled
};

class GlyphQuadBuffer {
public:
    static constexpr int32_t kMaxQuads = 4096;
    static constexpr int32_t kBuckets = 256;

    GlyphQuadBuffer() { Reset(); }
    void Reset();
    bool IsFull() const { return m_count == kMaxQuads; }
    int32_t Count() const { return m_count; }
    // The bucket of an order key: key + 128 held to 0 to 255.
    static int32_t BucketOf(int64_t orderKey);
    // False when full.
    bool Add(const GlyphQuad& quad, int32_t bucket);

    // Calls f for each quad, bucket 0 first, each bucket in queue order.
    template <typename F> void ForEachInOrder(F&& f) const {
        for (int16_t first : m_first)
            for (int16_t i = first; i >= 0; i = m_next[i])
                f(m_quads[i]);
    }

private:
    std::array<GlyphQuad, kMaxQuads> m_quads;
    std::array<int16_t, kMaxQuads> m_next{};
    std::array<int16_t, kBuckets> m_first{};
    std::array<int16_t, kBuckets> m_last{};
    int32_t m_count = 0;
};

// Shared by all fonts: draw calls never overlap.
GlyphQuadBuffer& SharedGlyphQuads();
