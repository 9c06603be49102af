#pragma once
// Where a sound's PCM comes from: 16-bit little-endian signed samples,
// interleaved by channel, addressed by byte offset. Sources are made by
// builders registered per file extension.

#include <cstdint>
#include <memory>

#include "engine/base/kstring.h"

namespace KS50 {

class TSoundDataSource {
public:
    virtual ~TSoundDataSource() = default;
    // Fills the buffer from the byte position; the bytes delivered, fewer at
    // the end of the data (never more than asked).
    virtual uint32_t Read(void* buffer, uint32_t position, uint32_t count) = 0;
    virtual uint64_t GetSize() = 0;
    virtual int32_t GetSampleRate() = 0;
    virtual int32_t GetChannels() = 0;
    virtual float GetDuration() = 0;
};

using TSoundDataSourceRef = std::shared_ptr<TSoundDataSource>;

class TSoundDataSourceBuilder {
public:
    // A new source for the file, streamed from it or kept in memory; empty on failure.
    virtual TSoundDataSourceRef Create(const KString& name, bool streamed) = 0;
    virtual ~TSoundDataSourceBuilder() = default;
};

// Stores the builder under the extension (no dot, case-sensitive), replacing
// any earlier one. The registry does not own builders.
void RegisterDataSourceBuilder(const KString& extension, TSoundDataSourceBuilder* builder);
// Empties the registry (for tests that need a known set).
void ClearDataSourceBuilders();

// The name itself when that file exists, else the name with the first
// registered extension whose file exists, else empty.
KString FindSoundFile(const KString& name);
// A source from the builder of the name's extension; else from the first
// registered extension whose file exists beside the name; else empty.
TSoundDataSourceRef CreateDataSource(const KString& name, bool streamed);

} // namespace KS50
