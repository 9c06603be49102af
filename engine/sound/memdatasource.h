#pragma once
// PCM held wholly in memory, decoded once from another source.

#include <vector>

#include "engine/sound/sounddatasource.h"

namespace KS50 {

class TMemDataSource : public TSoundDataSource {
public:
    // Copies the other source's format, duration and whole data with one read
    // from position 0; bytes it fails to deliver read as silence.
    explicit TMemDataSource(const TSoundDataSourceRef& source);

    uint32_t Read(void* buffer, uint32_t position, uint32_t count) override;
    uint64_t GetSize() override { return m_data.size(); }
    int32_t GetSampleRate() override { return m_sampleRate; }
    int32_t GetChannels() override { return m_channels; }
    float GetDuration() override { return m_duration; }

private:
    std::vector<uint8_t> m_data;
    int32_t m_sampleRate;
    int32_t m_channels;
    float m_duration;
};

} // namespace KS50
