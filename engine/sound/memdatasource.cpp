#include "engine/sound/memdatasource.h"

#include <algorithm>
#include <cstring>

namespace KS50 {

TMemDataSource::TMemDataSource(const TSoundDataSourceRef& source)
    : m_sampleRate(source->GetSampleRate()), m_channels(source->GetChannels()),
      m_duration(source->GetDuration()) {
    // Zero-filled, so a short read leaves silence rather than stale memory. A
    // size is held in 32 bits, as every read position is.
    m_data.resize(static_cast<uint32_t>(source->GetSize()));
    source->Read(m_data.data(), 0, static_cast<uint32_t>(m_data.size()));
}

uint32_t TMemDataSource::Read(void* buffer, uint32_t position, uint32_t count) {
    // Compared in 64 bits: position + count may pass 2^32 and wrap.
    if (count == 0 || position >= m_data.size()) return 0;
    const uint32_t delivered =
        static_cast<uint32_t>(std::min<uint64_t>(count, m_data.size() - position));
    std::memcpy(buffer, m_data.data() + position, delivered);
    return delivered;
}

} // namespace KS50
