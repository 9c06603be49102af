#include "engine/files/stringfiledata.h"

#include <cstring>
#include <new>

#include "engine/files/memoryspan.h"

namespace KS50 {

bool TStringFileData::Open(const KString&, int32_t) {
    Close();
    m_eof = false;
    return true;
}

void TStringFileData::Close() {
    m_buffer.reset();
    m_capacity = 0;
    m_length = 0;
    m_position = 0;
    m_eof = true;
}

void TStringFileData::UngetChar() {
    Seek(-1, kSeekCurrent);
    m_eof = false;
}

void TStringFileData::Seek(int32_t offset, int32_t origin) {
    bool clampedAbove = false;
    m_position = SeekWithin(m_position, m_length, offset, origin, clampedAbove);
    if (!clampedAbove) m_eof = false;
}

int32_t TStringFileData::Read(void* buffer, int32_t count) {
    const int32_t bytes = CopyWithin(m_buffer.get(), m_length, m_position, buffer, count);
    m_position += bytes;
    if (bytes < count) m_eof = true;
    return bytes;
}

int32_t TStringFileData::Write(const void* buffer, int32_t count) {
    if (count <= 0 || !Grow(count)) return 0;
    std::memcpy(m_buffer.get() + m_position, buffer, static_cast<size_t>(count));
    m_position += count;
    if (m_position > m_length) m_length = m_position;
    return count;
}

// Makes room for `needed` bytes at the position: twice the capacity, or
// twice capacity and count together when doubling is still short.
bool TStringFileData::Grow(int32_t needed) {
    const int64_t end = int64_t{m_position} + needed;
    if (end <= m_capacity) return true;
    int64_t capacity = int64_t{m_capacity} * 2;
    if (capacity < end) capacity += int64_t{needed} * 2;
    if (capacity > INT32_MAX) {
        if (end > INT32_MAX) return false;
        capacity = INT32_MAX;
    }
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]);
    if (!grown) return false;
    if (m_length > 0) std::memcpy(grown.get(), m_buffer.get(), static_cast<size_t>(m_length));
    m_buffer = std::move(grown);
    m_capacity = static_cast<int32_t>(capacity);
    return true;
}

} // namespace KS50
