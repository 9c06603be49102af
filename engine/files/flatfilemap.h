#pragma once
// One entry of a mapped pack, read straight from the mapping.

#include "engine/files/filedata.h"

namespace KS50 {

class TFlatFileMap : public TFileData {
public:
    // Opens a location "@<pack>:<offset>,<size>". False (and closed) for an
    // unknown pack, a pack that is not mapped (logged), a malformed location
    // or an entry that does not lie inside the mapping. Never writable.
    bool Open(const KString& location, int32_t mode) override;
    void Close() override;
    void UngetChar() override;
    // Clamps to 0..size; landing inside clears the end-of-file flag.
    void Seek(int32_t offset, int32_t origin) override;
    int32_t GetSize() override { return m_size; }
    int32_t Tell() override { return m_position; }
    // A read that finds fewer bytes than asked sets the end-of-file flag.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void*, int32_t) override { return 0; }
    bool IsEof() override { return m_eof; }

private:
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_position = 0;
    bool m_eof = true;
};

} // namespace KS50
