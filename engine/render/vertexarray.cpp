/*
 * Each typed constructor records the kind that matches its vertex type beside the pointer and
 * count; the vertices themselves are never copied.
 */
#include "vertexarray.h"

namespace KS50 {

TVertexArray::TVertexArray(TNormalVertex* vertices, int32_t count)
    : m_kind(kNormal), m_data(vertices), m_count(count) {}

TVertexArray::TVertexArray(TColorVertex* vertices, int32_t count)
    : m_kind(kColor), m_data(vertices), m_count(count) {}

TVertexArray::TVertexArray(T2dVertex* vertices, int32_t count)
    : m_kind(k2d), m_data(vertices), m_count(count) {}

TVertexArray::TVertexArray(TScreenVertex* vertices, int32_t count)
    : m_kind(kScreen), m_data(vertices), m_count(count) {}

TVertexArray::TVertexArray(int32_t kind, void* vertices, int32_t count)
    : m_kind(kind), m_data(vertices), m_count(count) {}

// Only kind and count come from other, so the new buffer must hold at least that many vertices of
// that layout.
TVertexArray::TVertexArray(const TVertexArray& other, void* vertices)
    : m_kind(other.m_kind), m_data(vertices), m_count(other.m_count) {}

} // namespace KS50
