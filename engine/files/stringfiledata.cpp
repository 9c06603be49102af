/*
 * Owns a growable buffer and lends it to the span reader, so reads see each write at once; Open
 * and Close both free the buffer.
 */
#include "engine/files/stringfiledata.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace KS50 {

bool TStringFileData::Open(const KString&, int32_t) {
    Close();
    Attach(nullptr, 0);
    return true;
}

void TStringFileData::Close() {
    m_buffer.reset();
    m_capacity = 0;
    Detach();
}

int32_t TStringFileData::Write(const void* buffer, int32_t count) {
    if (count <= 0 || !Grow(count)) return 0;
    const int32_t position = Tell();
    std::memcpy(m_buffer.get() + position, buffer, static_cast<size_t>(count));
    // A write inside the text overwrites it; the size grows only when the write runs past the end.
    Resize(m_buffer.get(), std::max(GetSize(), position + count));
    SetPosition(position + count);
    return count;
}

// Makes room for `needed` bytes at the position: twice the capacity, or
// twice capacity and count together when doubling is still short.
bool TStringFileData::Grow(int32_t needed) {
    const int64_t end = int64_t{Tell()} + needed;
    if (end <= m_capacity) return true;
    int64_t capacity = int64_t{m_capacity} * 2;
    // From capacity 0, writing 5 bytes gives 10; from capacity 8 with 8 used, writing 3 doubles to
    // 16.
    if (capacity < end) capacity += int64_t{needed} * 2;
    if (capacity > INT32_MAX) {
        if (end > INT32_MAX) return false;
        capacity = INT32_MAX;
    }
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]);
    if (!grown) return false;
    if (GetSize() > 0) std::memcpy(grown.get(), m_buffer.get(), static_cast<size_t>(GetSize()));
    m_buffer = std::move(grown);
    // The old buffer is freed on the move, so the reader must point at the new one before any
    // read.
    Resize(m_buffer.get(), GetSize());
    m_capacity = static_cast<int32_t>(capacity);
    return true;
}

} // namespace KS50
