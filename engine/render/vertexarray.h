#pragma once
// A handle naming a caller-owned vertex buffer with its layout and count. The
// vertices must outlive the draw call; the handle never frees them.

#include <cstdint>

#include "engine/render/vertex.h"

namespace KS50 {

class TVertexArray {
public:
    // Kinds: which layout the buffer holds.
    static constexpr int32_t kNormal = 0, kColor = 1, k2d = 2, kScreen = 3;

    TVertexArray(TNormalVertex* vertices, int32_t count);
    TVertexArray(TColorVertex* vertices, int32_t count);
    TVertexArray(T2dVertex* vertices, int32_t count);
    TVertexArray(TScreenVertex* vertices, int32_t count);
    // Any kind over any buffer; kind 4 names none.
    TVertexArray(int32_t kind, void* vertices, int32_t count);
    // Kind and count of `other` over another buffer.
    TVertexArray(const TVertexArray& other, void* vertices);

    int32_t GetKind() const { return m_kind; }
    void* GetData() const { return m_data; }
    void SetKind(int32_t kind) { m_kind = kind; }
    void SetData(void* vertices) { m_data = vertices; }
    void SetCount(int32_t count) { m_count = count; }
    int32_t GetCount() const { return m_count; }

private:
    int32_t m_kind;
    void* m_data;
    int32_t m_count;
};

} // namespace KS50
