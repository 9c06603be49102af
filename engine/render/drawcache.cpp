/*
 * Gathers triangle lists into one vertex buffer, and indexed lists into a 16-bit index buffer,
 * then sends each batch in one draw. Add and AddIndexed first call SetVertexKind, which flushes on
 * a kind change and sets the stride and capacity. Other primitive types, and index lists longer
 * than the index buffer, flush the batch and are drawn at once from the buffer's start. CopyIn
 * copies each array and remaps its texture coordinates before the byte and vertex counts advance.
 * Flush touches the texture, draws, and resets the counts.
 */
#include "drawcache.h"

#include <algorithm>
#include <cstring>

#include "engine/render/rendererimpl.h"
#include "engine/render/texturetracker.h"

namespace KS50 {

namespace {

constexpr int32_t kTriangleList = 4, kTriangleFan = 6;
// One past the four real kinds 0 to 3, so the first real kind always counts as a change.
constexpr int32_t kNoKind = 4;
constexpr int32_t kMaxBufferBytes = 0x200000;
constexpr int32_t kMaxBatchVertices = 65535; // 16-bit indices stay valid
constexpr int32_t kBytesPerPrimitive = 28;

// Byte offset of the texture coordinates in a vertex of each kind.
constexpr int32_t kTexCoordOffsets[4] = {24, 16, 16, 20};
constexpr int32_t kStrides[4] = {32, 24, 24, 28};

// Fans of four 2D vertices are rewritten here as two triangles.
T2dVertex g_fanVertices[6];
TVertexArray g_fanArray(g_fanVertices, 6);

} // namespace

TDrawCache::TDrawCache(TRendererData* data, TRendererImpl* impl)
    : m_data(data), m_impl(impl), m_batch(kNoKind, nullptr, 0) {}

TDrawCache::~TDrawCache() = default;

void TDrawCache::Init() {
    // Example: 100000 primitives want 2800000 bytes, which is capped to 2097152.
    const int64_t wanted = int64_t{m_impl->GetMaxPrimitiveCount()} * kBytesPerPrimitive;
    const auto bytes = static_cast<int32_t>(std::min<int64_t>(wanted, kMaxBufferBytes));
    // Only grows: a second call with a smaller device limit keeps the larger buffers.
    if (m_vertexBufferSize >= bytes) return;
    // Left unfilled: only the pages that batches reach ever take memory.
    m_vertexBuffer = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(bytes));
    m_vertexBufferSize = bytes;
    m_batch.SetData(m_vertexBuffer.get());
    m_indexBuffer = std::make_unique_for_overwrite<uint16_t[]>(kMaxBatchVertices);
    m_indexCapacity = kMaxBatchVertices;
    m_indexCount = 0;
}

void TDrawCache::SetVertexKind(int32_t kind) {
    if (kind == m_batch.GetKind()) return;
    Flush();
    m_batch.SetKind(kind);
    // Before any real kind arrives the capacity stays 0, so every non-empty array is dropped.
    if (kind < 0 || kind > 3) return; // other kinds keep the stride and capacity
    m_stride = kStrides[kind];
    // Example: stride 32 gives 2097152 / 32 = 65536 vertices, cut to 65535.
    m_vertexCapacity = std::min(m_vertexBufferSize / m_stride, kMaxBatchVertices);
}

void TDrawCache::MapTexCoords(const TVertexArray& array, const TTextureRef& texture) {
    float rect[4];
    bool rotated = false;
    const int32_t kind = array.GetKind();
    // The coordinates are mapped into the sub-rectangle as offset plus coordinate times size: u
    // 0.5 in a rect starting at 0.25 with width 0.5 becomes 0.5.
    if (!texture || kind < 0 || kind > 3 || !texture->GetSubRect(rect, rotated)) return;
    // Points at the vertices just copied, which start at m_bytesUsed, so CopyIn has to run before
    // the counts advance.
    uint8_t* vertex = m_vertexBuffer.get() + m_bytesUsed + kTexCoordOffsets[kind];
    for (int32_t i = 0; i < array.GetCount(); ++i, vertex += m_stride) {
        float uv[2];
        std::memcpy(uv, vertex, sizeof uv);
        uv[0] = rect[0] + uv[0] * rect[2];
        uv[1] = rect[1] + uv[1] * rect[3];
        std::memcpy(vertex, uv, sizeof uv);
    }
}

void TDrawCache::CopyIn(const TVertexArray& array) {
    std::memcpy(m_vertexBuffer.get() + m_bytesUsed, array.GetData(),
                static_cast<size_t>(array.GetCount()) * m_stride);
    MapTexCoords(array, m_impl->GetTexture());
}

void TDrawCache::TouchTexture() {
    TTextureTracker::Instance()->Touch(m_impl->GetTexture());
}

void TDrawCache::Add(int32_t type, const TVertexArray& array) {
    SetVertexKind(array.GetKind());
    // An array larger than one whole batch is dropped without drawing.
    if (array.GetCount() > m_vertexCapacity) return;
    if (type == kTriangleList) {
        // Plain and indexed vertices never share a batch.
        if (m_indexed) {
            Flush();
            m_indexed = false;
        }
        if (m_vertexCount + array.GetCount() > m_vertexCapacity) Flush();
        CopyIn(array);
        m_bytesUsed += array.GetCount() * m_stride;
        m_vertexCount += array.GetCount();
        m_pending = true;
    } else if (type == kTriangleFan && array.GetCount() == 4 &&
               array.GetKind() == TVertexArray::k2d) {
        const auto* fan = static_cast<const T2dVertex*>(array.GetData());
        // Splits the fan into the triangles (0,1,2) and (0,2,3).
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            g_fanVertices[i] = fan[order[i]];
        // The recursion goes through the triangle-list branch; the kind is already k2d, so no
        // flush happens there.
        Add(kTriangleList, g_fanArray);
    } else {
        Flush();
        CopyIn(array);
        TouchTexture();
        // After the flush the bytes used are 0, so the copy sits at the buffer's start.
        m_impl->DrawVertices(type, TVertexArray(array, m_vertexBuffer.get()));
    }
}

void TDrawCache::AddIndexed(int32_t type, const TVertexArray& array, const uint16_t* indices,
                            int32_t count) {
    SetVertexKind(array.GetKind());
    if (array.GetCount() > m_vertexCapacity) return;
    if (type != kTriangleList || count > m_indexCapacity) {
        Flush();
        CopyIn(array);
        TouchTexture();
        m_impl->DrawIndexedVertices(type, TVertexArray(array, m_vertexBuffer.get()), indices,
                                    count);
        return;
    }
    if (!m_indexed) {
        Flush();
        m_indexed = true;
    }
    if (m_vertexCount + array.GetCount() > m_vertexCapacity ||
        m_indexCount + count > m_indexCapacity)
        Flush();
    uint16_t* out = m_indexBuffer.get() + m_indexCount;
    // Rebases the indices onto the vertices already batched: a second quad's indices 0 to 3 become
    // 4 to 7 after four vertices. The vertex capacity of at most 65535 keeps the sums within 16
    // bits.
    const auto offset = static_cast<uint16_t>(m_vertexCount);
    for (int32_t i = 0; i < count; ++i)
        out[i] = static_cast<uint16_t>(indices[i] + offset);
    CopyIn(array);
    m_bytesUsed += array.GetCount() * m_stride;
    m_vertexCount += array.GetCount();
    m_indexCount += count;
    m_pending = true;
}

void TDrawCache::Flush() {
    if (!m_pending) return;
    // Cleared first, so the draw calls below cannot reach this batch a second time.
    m_pending = false;
    m_batch.SetCount(m_vertexCount);
    // The texture is touched before each draw, including the direct draws in Add and AddIndexed.
    TouchTexture();
    if (m_indexed) {
        m_impl->DrawIndexedVertices(kTriangleList, m_batch, m_indexBuffer.get(), m_indexCount);
        m_indexCount = 0;
    } else {
        m_impl->DrawVertices(kTriangleList, m_batch);
    }
    m_bytesUsed = 0;
    m_vertexCount = 0;
}

} // namespace KS50
