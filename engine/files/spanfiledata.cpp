/*
 * Keeps a read position over bytes that subclasses own and point it at with Attach, Resize and
 * Detach. Seeks clamp into 0..size, and reads copy and advance. The end-of-file flag, set by a
 * short read, counts only under AfterShortRead.
 */
#include "engine/files/spanfiledata.h"

#include <algorithm>
#include <cstring>

namespace KS50 {

void TSpanFileData::UngetChar() {
    Seek(-1, kSeekCurrent);
    m_eof = false;
}

void TSpanFileData::Seek(int32_t offset, int32_t origin) {
    // 64 bits, so that a far seek clamps instead of wrapping.
    int64_t target = m_position;
    if (origin == kSeekCurrent)
        target = int64_t{m_position} + offset;
    else if (origin == kSeekStart)
        target = offset;
    else if (origin == kSeekEnd)
        target = int64_t{m_size} + offset;
    // A target past the size keeps the flag: with size 10, seeking to 12 leaves position 10 with
    // the flag unchanged.
    if (target <= m_size) m_eof = false;
    m_position = static_cast<int32_t>(std::clamp<int64_t>(target, 0, m_size));
}

int32_t TSpanFileData::Read(void* buffer, int32_t count) {
    // Size 10, position 8, count 5 copies 2 bytes and sets the flag; a negative count copies
    // nothing and leaves it.
    const int32_t bytes = std::max(std::min(count, m_size - m_position), 0);
    if (bytes > 0) std::memcpy(buffer, m_data + m_position, static_cast<size_t>(bytes));
    m_position += bytes;
    if (bytes < count) m_eof = true;
    return bytes;
}

bool TSpanFileData::IsEof() {
    return m_rule == TEndOfFile::AtSize ? m_position == m_size : m_eof;
}

void TSpanFileData::Attach(const uint8_t* data, int32_t size) {
    m_data = data;
    m_size = size;
    m_position = 0;
    m_eof = false;
}

void TSpanFileData::Resize(const uint8_t* data, int32_t size) {
    m_data = data;
    m_size = size;
}

void TSpanFileData::Detach() {
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
    m_eof = true;
}

} // namespace KS50
