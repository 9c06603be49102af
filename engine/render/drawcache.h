#pragma once
// Batches the renderer's draw calls: triangle lists (and four-vertex 2D fans
// as two triangles) go into one vertex buffer, indexed lists into a 16-bit
// index buffer, and the batch goes out in one draw when the vertex kind
// changes, a buffer is full, indexed and plain batches meet, or on Flush.
// Texture coordinates are mapped into the current texture's part of its
// surface as they are copied in.

#include <cstdint>
#include <memory>

#include "engine/render/texture.h"
#include "engine/render/vertexarray.h"

namespace KS50 {

struct TRendererData;
class TRendererImpl;

class TDrawCache {
public:
    TDrawCache(TRendererData* data, TRendererImpl* impl);
    virtual ~TDrawCache();
    TDrawCache(const TDrawCache&) = delete;
    TDrawCache& operator=(const TDrawCache&) = delete;

    // Sizes the buffers from the device; until then every array is dropped.
    void Init();
    // `type` is a primitive type: 4 triangle list, 6 triangle fan, others drawn at once.
    void Add(int32_t type, const TVertexArray& array);
    void AddIndexed(int32_t type, const TVertexArray& array, const uint16_t* indices,
                    int32_t count);
    // Sends the pending batch.
    void Flush();

private:
    void SetVertexKind(int32_t kind);
    void MapTexCoords(const TVertexArray& array, const TTextureRef& texture);
    // Copies the array to the buffer at the bytes used and maps its coordinates.
    void CopyIn(const TVertexArray& array);
    void TouchTexture();

    [[maybe_unused]] TRendererData* m_data;
    TRendererImpl* m_impl;
    std::unique_ptr<uint8_t[]> m_vertexBuffer;
    int32_t m_vertexBufferSize = 0;
    int32_t m_stride = 0;
    int32_t m_vertexCapacity = 0;
    int32_t m_bytesUsed = 0;
    bool m_pending = false;
    int32_t m_vertexCount = 0;
    std::unique_ptr<uint16_t[]> m_indexBuffer;
    int32_t m_indexCapacity = 0;
    int32_t m_indexCount = 0;
    bool m_indexed = false;
    TVertexArray m_batch;
};

} // namespace KS50
