#pragma once
// Ogg Vorbis sounds, decoded by vorbisfile either while streaming from the
// engine file or from a copy of the whole file in memory.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/sounddatasource.h"

struct OggVorbis_File;

namespace KS50 {

class TFile;

class TOggDataSource : public TSoundDataSource {
public:
    TOggDataSource();
    ~TOggDataSource() override;

    // Seeks the decoder when the position is not where the last read ended.
    uint32_t Read(void* buffer, uint32_t position, uint32_t count) override;
    uint64_t GetSize() override { return m_size; }
    int32_t GetSampleRate() override { return m_sampleRate; }
    int32_t GetChannels() override { return m_channels; }
    float GetDuration() override { return m_duration; }

    // Opens the file (or the name with ".ogg"), streamed from the engine file
    // or from a copy in memory. False when no file opens (no message) or the
    // decoder refuses it ("OGG file could not be opened").
    virtual bool Open(const KString& name, bool streamed);

    // The in-memory copy of the file that the decoder reads when not streamed.
    struct TMemoryBlock {
        std::vector<uint8_t> bytes;
        size_t position = 0;
    };

private:
    bool OpenDecoder(void* source, bool streamed);

    int32_t m_sampleRate = 0;
    int32_t m_channels = 0;
    float m_duration = 0.0f;
    uint64_t m_size = 0;
    std::unique_ptr<OggVorbis_File> m_decoder;
    bool m_decoderOpen = false;
    uint32_t m_decoderPosition = 0;
    // What the decoder reads from: the engine file, or the copy of it.
    std::unique_ptr<TFile> m_file;
    TMemoryBlock m_block;
};

class TOggDataSourceBuilder : public TSoundDataSourceBuilder {
public:
    // Streamed: the Ogg source. Not streamed: PCM in memory when the sound is
    // shorter than 2 s or "keepogguncompressed" is set, else the Ogg source
    // decoding from its copy of the file.
    TSoundDataSourceRef Create(const KString& name, bool streamed) override;
};

// Registers the Ogg Vorbis builder under "ogg".
void RegisterOggDataSource();

} // namespace KS50
